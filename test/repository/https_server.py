#!/usr/bin/env python3
"""The site as the world serves it, for the repository tests: HTTPS on
127.0.0.1:443 (the site's name points there in the test's /etc/hosts),
with a certificate from the test's throwaway CA, serving FOLDER (a link
that the test points at one site or another; each request follows it).
Usage: https_server.py FOLDER CERTIFICATE KEY
"""

import functools
import http.server
import ssl
import sys

folder, certificate, key = sys.argv[1:4]
server = http.server.ThreadingHTTPServer(
    ("127.0.0.1", 443), functools.partial(http.server.SimpleHTTPRequestHandler, directory=folder))
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(certificate, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
print("serving", flush=True)
server.serve_forever()
