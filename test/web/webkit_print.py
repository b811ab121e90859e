#!/usr/bin/python3
"""Prints a page as WebKitGTK prints it, to PDF on A4: WebKitGTK's own print
operation (WebKit2.PrintOperation), which its WebDriver has no command for.

Usage: webkit_print.py URL SCRIPT OUT.pdf
Opens URL in a WebKit view on $DISPLAY, runs SCRIPT there (the body of an
async function; the page is printed once its promise settles, and a
rejection ends this with status 1), then prints to OUT.pdf.
"""
import os
import sys

import gi

gi.require_version('Gtk', '3.0')
gi.require_version('WebKit2', '4.1')
from gi.repository import GLib, Gtk, WebKit2  # noqa: E402


def main(url, script, out):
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

    def ran(_view, result):
        try:
            view.call_async_javascript_function_finish(result)
        except GLib.Error as error:
            fail(f'the script failed: {error.message}')
            return
        try:
            print_page()
        except GLib.Error as error:
            fail(f'printing failed: {error.message}')

    def loaded(_view, event):
        if event == WebKit2.LoadEvent.FINISHED:
            view.call_async_javascript_function(script, -1, None, None, None, None, ran)

    view.connect('load-changed', loaded)
    view.connect('load-failed', lambda _v, _e, uri, error: fail(f'{uri} did not load: {error.message}'))
    view.load_uri(url)
    GLib.timeout_add_seconds(120, lambda: fail('timed out'))
    Gtk.main()
    return ended['status']


if __name__ == '__main__':
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
