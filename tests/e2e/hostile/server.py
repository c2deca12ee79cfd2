"""A loopback web server for the hostile-page test: 127.0.0.1 only, it logs
every request line to LOG and serves the outside pages. Ends by itself after
LIFETIME seconds."""
import http.server
import sys
import threading
import urllib.parse

log_path, lifetime, port_file = sys.argv[1], float(sys.argv[2]), sys.argv[3]

# A frame from elsewhere inside a book page: it tries to run the book's
# commands through its own and the top window's address.
FRAME = b"""<html><body>frame<script>
var cmd = 'ebook://pages/INDEX.HTM#DO#OPEN#http://127.0.0.1/started-by-frame';
try { top.location.href = cmd; } catch (e) {}
setTimeout(function () { try { location.href = cmd.replace('OPEN', 'SHOW'); } catch (e) {} }, 300);
setTimeout(function () { try { top.location.href = cmd.replace('OPEN#http://127.0.0.1/started-by-frame', 'EXIT#'); } catch (e) {} }, 600);
</script></body></html>"""

# A frame from elsewhere that asks for a new window holding a book's command.
OPENER = b"""<html><body>opener<script>
window.open('ebook://pages/INDEX.HTM#DO#OPEN#http://127.0.0.1/started-by-opener');
</script></body></html>"""

# A frame from elsewhere told the book page's own address (after "?"): it
# reaches for the book's commands there, as the frame itself, the top window
# and a new window.
COMMANDER = b"""<html><body>commander<script>
var cmd = decodeURIComponent(location.search.slice(1)).split('#')[0] +
  '#DO#OPEN#http://127.0.0.1/started-by-commander';
try { window.open(cmd); } catch (e) {}
try { top.location.href = cmd; } catch (e) {}
setTimeout(function () { try { location.href = cmd; } catch (e) {} }, 300);
</script></body></html>"""


# A frame from elsewhere that tells of a new window as the book's pages do,
# in its own document and in the book page's, then asks for it.
FORGER = b"""<html><body>forger<script>
var told = {detail: 'open http://127.0.0.1/started-by-forger'};
document.dispatchEvent(new CustomEvent('ebook-asks', told));
try { top.document.dispatchEvent(new CustomEvent('ebook-asks', told)); } catch (e) {}
window.open('http://127.0.0.1/started-by-forger');
setTimeout(function () { window.open('http://127.0.0.1/started-by-forger'); }, 1500);
</script></body></html>"""


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_GET(self):
        with open(log_path, "a") as log:
            log.write(self.path + "\n")
        if self.path.startswith("/attach"):
            body, headers = b"pwned", [("Content-Type", "text/plain"),
                                       ("Content-Disposition", 'attachment; filename="victim.txt"')]
        elif self.path.startswith("/redirect?"):
            # Sends the page on to the address after "?" (a file of the reader's).
            self.send_response(302)
            self.send_header("Location", urllib.parse.unquote(self.path.split("?", 1)[1]))
            self.send_header("Access-Control-Allow-Origin", "*")
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        elif self.path.startswith("/commander"):
            body, headers = COMMANDER, [("Content-Type", "text/html")]
        elif self.path.startswith("/forger"):
            body, headers = FORGER, [("Content-Type", "text/html")]
        elif self.path.startswith("/opener"):
            body, headers = OPENER, [("Content-Type", "text/html")]
        elif self.path.startswith("/frame"):
            body, headers = FRAME, [("Content-Type", "text/html")]
        else:
            body, headers = b"ok", [("Content-Type", "text/plain"),
                                    ("Access-Control-Allow-Origin", "*")]
        self.send_response(200)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    do_POST = do_GET


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
with open(port_file, "w") as f:
    f.write(str(server.server_address[1]))
threading.Timer(lifetime, server.shutdown).start()
server.serve_forever()
