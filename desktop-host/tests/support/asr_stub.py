"""A stand-in transcription service for the record road: prints its port, answers every transcription
with one fixed sentence, and allows the page's cross-origin request."""
import http.server
import json
import sys

TEXT = "李娜：登录页的改版我来负责，周五前提交设计稿。"


class Handler(http.server.BaseHTTPRequestHandler):
    def cors(self):
        self.send_header("Access-Control-Allow-Origin", "*")
        self.send_header("Access-Control-Allow-Headers", "Authorization, Content-Type")
        self.send_header("Access-Control-Allow-Methods", "POST, OPTIONS")

    def do_OPTIONS(self):
        self.send_response(204)
        self.cors()
        self.end_headers()

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        ok = (
            self.path == "/v1/audio/transcriptions"
            and self.headers.get("Authorization") == "Bearer sk-road"
            and b'name="file"' in body
            and len(body) > 1000
        )
        answer = json.dumps({"text": TEXT} if ok else {"error": "bad request"}).encode()
        self.send_response(200 if ok else 400)
        self.cors()
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(answer)))
        self.end_headers()
        self.wfile.write(answer)

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
server.serve_forever()
