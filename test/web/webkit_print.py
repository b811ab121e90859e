#!/usr/bin/python3
"""Prints a page as WebKitGTK prints it, to PDF on A4: WebKitGTK's own print
operation (WebKit2.PrintOperation), which its WebDriver has no command for.

Usage: webkit_print.py BASE_URL HTML_FILE OUT.pdf
Shows HTML_FILE (a page as it stood, without its scripts) in a WebKit view
on $DISPLAY, its addresses read from BASE_URL, then prints it to OUT.pdf.
"""
import os
import sys

import gi

gi.require_version('Gtk', '3.0')
gi.require_version('WebKit2', '4.1')
from gi.repository import GLib, Gtk, WebKit2  # noqa: E402


def main(base_url, html_file, out):
    window = Gtk.OffscreenWindow()
    view = WebKit2.WebView()
    window.add(view)
    window.set_default_size(1280, 1024)
    window.show_all()
    ended = {'status': 1}

    def fail(message):
        print(f'webkit_print.py: {message}', file=sys.stderr)
        Gtk.main_quit()

    def printed(_operation):
        ended['status'] = 0
        Gtk.main_quit()

    def print_page():
        settings = Gtk.PrintSettings()
        settings.set(Gtk.PRINT_SETTINGS_OUTPUT_FILE_FORMAT, 'pdf')
        settings.set(Gtk.PRINT_SETTINGS_OUTPUT_URI, GLib.filename_to_uri(os.path.abspath(out), None))
        settings.set_printer('Print to File')
        setup = Gtk.PageSetup()
        setup.set_paper_size(Gtk.PaperSize.new(Gtk.PAPER_NAME_A4))
        operation = WebKit2.PrintOperation.new(view)
        operation.set_print_settings(settings)
        operation.set_page_setup(setup)
        operation.connect('finished', printed)
        operation.connect('failed', lambda _op, error: fail(f'printing failed: {error.message}'))
        operation.print_()

    def loaded(_view, event):
        if event == WebKit2.LoadEvent.FINISHED:
            try:
                print_page()
            except GLib.Error as error:
                fail(f'printing failed: {error.message}')

    view.connect('load-changed', loaded)
    view.connect('load-failed', lambda _v, _e, uri, error: fail(f'{uri} did not load: {error.message}'))
    with open(html_file, encoding='utf-8') as page:
        view.load_html(page.read(), base_url)
    GLib.timeout_add_seconds(120, lambda: fail('timed out'))
    Gtk.main()
    return ended['status']


if __name__ == '__main__':
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
