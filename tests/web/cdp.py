"""Headless Chromium driven through the DevTools protocol over a pipe.

Chromium reads commands from its descriptor 3 and writes replies and events
to its descriptor 4, one JSON message each, ended by a NUL byte. No port is
opened and nothing outside the standard library is needed; Chromium is
started as tests/support/chromium.py starts it for every test.
"""
import base64
import fcntl
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import chromium  # noqa: E402

TIMEOUT_S = 60.0            # for any one reply or awaited event
FIRST_FREE_FD = 10          # above the two descriptors Chromium expects
PIPE_FLAGS = [
    "--remote-debugging-pipe",
    "--disable-features=SpareRendererForSitePerProcess,BackForwardCache",
]


class CdpError(Exception):
    pass


class Browser:
    """One Chromium process with a fresh profile of its own."""

    def __init__(self):
        if chromium.binary() is None:
            raise CdpError("no chromium on the PATH")
        self.profile = tempfile.mkdtemp(prefix="zolt-web-profile-")
        # The child's ends sit above 3 and 4 until the child moves them there,
        # so that neither move can overwrite the other.
        to_child_r, self._to_child = os.pipe()
        self._from_child, from_child_w = os.pipe()
        child_in = fcntl.fcntl(to_child_r, fcntl.F_DUPFD_CLOEXEC, FIRST_FREE_FD)
        child_out = fcntl.fcntl(from_child_w, fcntl.F_DUPFD_CLOEXEC, FIRST_FREE_FD)
        os.close(to_child_r)
        os.close(from_child_w)

        def descriptors():
            os.dup2(child_in, 3)     # inheritable: Chromium reads its commands here
            os.dup2(child_out, 4)    # and writes its replies here

        # Python's own descriptors do not survive exec, so only 3 and 4 pass.
        self.proc = subprocess.Popen(
            chromium.command(self.profile, *PIPE_FLAGS, "about:blank"),
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL, close_fds=False, preexec_fn=descriptors,
            env=chromium.own_home(self.profile))
        os.close(child_in)
        os.close(child_out)
        self._buf = b""
        self._next_id = 0
        self._events = []
        self.requests = []          # every URL any page asked for

    def close(self):
        try:
            self.call("Browser.close")
        except (CdpError, OSError):
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        os.close(self._to_child)
        os.close(self._from_child)
        shutil.rmtree(self.profile, ignore_errors=True)

    def _read_message(self, deadline):
        while b"\0" not in self._buf:
            if time.monotonic() > deadline:
                raise CdpError("Chromium did not answer in time")
            chunk = os.read(self._from_child, 1 << 16)
            if not chunk:
                raise CdpError("Chromium closed its pipe")
            self._buf += chunk
        msg, self._buf = self._buf.split(b"\0", 1)
        msg = json.loads(msg)
        if msg.get("method") == "Network.requestWillBeSent":
            self.requests.append(msg["params"]["request"]["url"])
        return msg

    def call(self, method, params=None, session=None):
        """Sends one command and returns its result; events met on the way
        are kept for wait_event."""
        self._next_id += 1
        msg = {"id": self._next_id, "method": method, "params": params or {}}
        if session:
            msg["sessionId"] = session
        os.write(self._to_child, json.dumps(msg).encode() + b"\0")
        deadline = time.monotonic() + TIMEOUT_S
        while True:
            reply = self._read_message(deadline)
            if reply.get("id") == self._next_id:
                if "error" in reply:
                    raise CdpError("%s: %s" % (method, reply["error"]))
                return reply.get("result", {})
            self._events.append(reply)

    def wait_event(self, method, match=lambda params: True, session=None):
        """The first event `method` whose params match, of the tab attached
        as `session` when one is given."""
        deadline = time.monotonic() + TIMEOUT_S
        while True:
            for i, e in enumerate(self._events):
                if (e.get("method") == method and match(e.get("params", {}))
                        and (session is None or e.get("sessionId") == session)):
                    return self._events.pop(i)["params"]
            self._events.append(self._read_message(deadline))

    def drop_events(self):
        self._events.clear()

    def events(self, method, session=None):
        return [e["params"] for e in self._events
                if e.get("method") == method and (session is None or e.get("sessionId") == session)]


class Page:
    """A tab of the browser, attached in flat mode. Each tab has a browser
    context of its own, as a private window has, so that what one page keeps
    (localStorage) no other sees, unless the tab is opened in the context of
    another (context=that page's context)."""

    def __init__(self, browser, width, height, mobile=False, context=None):
        self.b = browser
        self.own_context = context is None
        if context is None:
            context = browser.call("Target.createBrowserContext")["browserContextId"]
        self.context = context
        self.target = browser.call("Target.createTarget", {"url": "about:blank",
                                                           "browserContextId": context})["targetId"]
        self.session = browser.call("Target.attachToTarget",
                                    {"targetId": self.target, "flatten": True})["sessionId"]
        self.call("Page.enable")
        self.call("Runtime.enable")
        self.call("Network.enable")
        self.call("Log.enable")
        self.resize(width, height, mobile)

    def resize(self, width, height, mobile=False):
        self.call("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": mobile})

    def close(self):
        """Closes the tab, and its context when the tab made its own."""
        try:
            self.b.call("Target.closeTarget", {"targetId": self.target})
            if self.own_context:
                self.b.call("Target.disposeBrowserContext", {"browserContextId": self.context})
        except CdpError:
            pass

    def call(self, method, params=None):
        return self.b.call(method, params, self.session)

    def open(self, url):
        self.b.drop_events()
        self.call("Page.navigate", {"url": url})
        self.b.wait_event("Page.loadEventFired", session=self.session)

    def reload(self):
        self.b.drop_events()
        self.call("Page.reload")
        self.b.wait_event("Page.loadEventFired", session=self.session)

    def eval(self, expression):
        """The value of a JavaScript expression, awaited if it is a promise."""
        r = self.call("Runtime.evaluate", {"expression": expression, "awaitPromise": True,
                                           "returnByValue": True})
        if "exceptionDetails" in r:
            raise CdpError("page threw: %s" % json.dumps(r["exceptionDetails"])[:2000])
        return r["result"].get("value")

    def wait_for(self, expression, what):
        deadline = time.monotonic() + TIMEOUT_S
        while not self.eval(expression):
            if time.monotonic() > deadline:
                raise CdpError("timed out waiting for " + what)
            time.sleep(0.02)

    def key(self, key, code, keycode, text=None):
        """Presses and releases one key, as the keyboard gives it."""
        down = {"type": "keyDown", "key": key, "code": code, "windowsVirtualKeyCode": keycode}
        if text is not None:
            down["text"] = text
        self.call("Input.dispatchKeyEvent", down)
        self.call("Input.dispatchKeyEvent",
                  {"type": "keyUp", "key": key, "code": code, "windowsVirtualKeyCode": keycode})

    def type_text(self, text):
        self.call("Input.insertText", {"text": text})

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", {"format": "png", "captureBeyondViewport": True,
                                                    "clip": self.full_page_clip()})["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def full_page_clip(self):
        size = self.eval("[document.documentElement.scrollWidth, document.documentElement.scrollHeight]")
        return {"x": 0, "y": 0, "width": size[0], "height": size[1], "scale": 1}
