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


class Server(http.server.ThreadingHTTPServer):
    def shutdown_request(self, request):
        # A TLS server ends a connection with close_notify (Debian 13's apt,
        # on OpenSSL, takes an end without it for a cut connection).
        try:
            request.unwrap()
        except (ssl.SSLError, OSError):
            pass
        super().shutdown_request(request)


server = Server(("127.0.0.1", 443), functools.partial(http.server.SimpleHTTPRequestHandler, directory=folder))
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(certificate, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
print("serving", flush=True)
server.serve_forever()
