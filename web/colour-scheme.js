// The terminal's colours following the page's colour scheme, light or dark,
// as it changes: an addon (terminal.loadAddon) that also marks the
// terminal's frame `light` for the page's style sheet.
const themes = {
  dark: { background: '#000000', foreground: '#e8e8e8', cursor: '#e8e8e8', selectionBackground: '#4d4d4d' },
  light: { background: '#fdfdfd', foreground: '#1b1b1b', cursor: '#1b1b1b', selectionBackground: '#b3d4fc' },
};

export class ColourSchemeAddon {
  constructor(frame) {
    this.frame = frame;
    this.dark = window.matchMedia('(prefers-color-scheme: dark)');
    this.follow = () => {
      this.terminal.options.theme = this.dark.matches ? themes.dark : themes.light;
      this.frame.classList.toggle('light', !this.dark.matches);
    };
  }

  activate(terminal) {
    this.terminal = terminal;
    this.follow();
    this.dark.addEventListener('change', this.follow);
  }

  dispose() {
    this.dark.removeEventListener('change', this.follow);
  }
}
