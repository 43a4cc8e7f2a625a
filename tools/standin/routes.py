"""The operator's endpoints: which path answers what, before faults are applied."""

import os
import re
from email.utils import formatdate
import secrets
from urllib.parse import parse_qsl, quote, urlencode

import pages
import pictures
from bodies import MAX_GENERATED, BytesBody, FileBody, PatternBody, SliceBody, state_file
from records import encode_ansi, expand, notice_text, profile_entries, profile_text

HALL_CONFIG = re.compile(r"^/update/Config([A-Za-z0-9_-]+)\.htm$")
DOWNLOAD = re.compile(r"^/download/([A-Za-z0-9_-][A-Za-z0-9._-]*)$")
STATS_PATHS = ("/install.htm", "/active.htm", "/uninstall.htm")


class Response:
    def __init__(self, status, content_type, body, headers=None):
        self.status = status
        self.content_type = content_type
        self.body = body if hasattr(body, "length") else BytesBody(body)
        self.headers = list(headers or [])


def html_response(data, status=200, headers=None):
    return Response(status, "text/html; charset=utf-8", data, headers)


def not_found():
    return html_response(pages.error_page("404 Not Found", "没有这个页面。"), 404)


class Request:
    """What a route needs of a request: path, query, the host for generated addresses, config, state."""

    def __init__(self, path, query, host, config, state, headers=None):
        self.headers = headers if headers is not None else {}
        self.path = path
        self.query = query
        self.args = dict(parse_qsl(query, keep_blank_values=True))
        self.host = host
        self.config = config
        self.state = state


def respond(req):
    override = req.state.content_for(req.path)
    if override is not None:
        return override.response(req.state.state_dir)
    handler = EXACT.get(req.path)
    if handler is not None:
        return handler(req)
    match = HALL_CONFIG.match(req.path)
    if match:
        return update_profile(req, match.group(1))
    match = DOWNLOAD.match(req.path)
    if match:
        return download(req, match.group(1))
    return not_found()


def statistics(req):
    return Response(200, "text/plain; charset=utf-8", str(req.config.get("stats_body", "")).encode("utf-8"))


def update_profile(req, name):
    entries = profile_entries(req.config, name)
    text = profile_text(entries, req.host, name)
    return Response(200, "text/html; charset=gbk", encode_ansi(text, "gbk"))


GENERATED_DATE = "Thu, 01 Jan 2026 00:00:00 GMT"
RANGE = re.compile(r"^bytes=(\d+)-(\d*)$")


def download(req, name):
    path = state_file(req.state.state_dir, name)
    if path is not None:
        body = FileBody(path)
        mtime = os.stat(path).st_mtime
        etag = '"%x-%x"' % (body.length, os.stat(path).st_mtime_ns)
        date = formatdate(mtime, usegmt=True)
    else:
        size = req.args.get("size", "")
        if not (size.isdigit() and int(size) <= MAX_GENERATED):
            size = str(int(req.config.get("download_default_size", 0)))
        body = PatternBody(int(size))
        etag = '"pattern-%x"' % body.length
        date = GENERATED_DATE
    # A test changes the file's validator to see a resume start over.
    if req.config.get("download_etag"):
        etag = str(req.config["download_etag"])
    return ranged(req, body, etag, date)


def ranged(req, body, etag, date):
    """The whole body, or with a Range "bytes=N-" or "bytes=N-M" (If-Range naming the current ETag or date,
    or none) just that part as a 206."""
    headers = [("ETag", etag), ("Last-Modified", date), ("Accept-Ranges", "bytes")]
    asked = (req.headers.get("Range") or "").strip()
    match = RANGE.match(asked)
    if_range = req.headers.get("If-Range")
    if not match or (if_range is not None and if_range.strip() not in (etag, date)):
        return Response(200, "application/octet-stream", body, headers)
    first = int(match.group(1))
    last = min(int(match.group(2)), body.length - 1) if match.group(2) else body.length - 1
    if first >= body.length or last < first:
        return Response(416, "application/octet-stream", b"", headers + [("Content-Range", "bytes */%d" % body.length)])
    part = SliceBody(body, first, last - first + 1)
    return Response(206, "application/octet-stream", part,
                    headers + [("Content-Range", "bytes %d-%d/%d" % (first, last, body.length))])


def notice(req):
    record = req.config.get("notice", {})
    encoding = record.get("encoding") or "gbk"
    data = encode_ansi(notice_text(record, req.host), encoding)
    return Response(200, "text/plain; charset=%s" % encoding, data)


def notice_picture(req):
    return Response(200, "image/png", pictures.notice_picture())


def notice_detail(req):
    return html_response(pages.notice_detail_page(req.config.get("notice", {})))


def login(req):
    return html_response(pages.login_page(req.host, req.query, req.config.get("login", {})))


def login_image(req):
    data = pictures.page_image(req.path.rsplit("/", 1)[-1])
    return Response(200, "image/png", data) if data else not_found()


def game(req):
    server = req.args.get("server", "")
    username = req.args.get("username", "")
    return html_response(pages.game_page(req.host, server, username, req.config.get("game", {})))


def loader(req):
    return Response(200, "application/x-shockwave-flash", pictures.loader_movie())


def webgame(req):
    return html_response(pages.webgame_page(req.host, req.config.get("login", {}).get("servers", [])))


def site(req):
    hall = expand(req.config.get("game", {}).get("hall", ""), req.host)
    return html_response(pages.site_page(req.host, hall))


def qq_signin(req):
    qq = req.config.get("qq", {})
    target = "%s?%s" % (expand(qq.get("authorize_address", ""), req.host), urlencode([
        ("response_type", "code"),
        ("client_id", qq.get("client_id", "")),
        ("redirect_uri", expand(qq.get("callback_address", ""), req.host)),
        ("state", secrets.token_hex(8)),
    ]))
    if qq.get("redirect") == "302":
        return html_response(pages.qq_forward_page(target), 302, [("Location", target)])
    return html_response(pages.qq_forward_page(target))


def _callback_accepted(req, redirect_uri):
    # Only the configured callback may receive a code, so the sign-in cannot be bounced to another site.
    callback = expand(req.config.get("qq", {}).get("callback_address", ""), req.host)
    return bool(callback) and redirect_uri.split("?", 1)[0] == callback


def qq_authorize(req):
    redirect_uri = req.args.get("redirect_uri", "")
    if req.args.get("response_type") != "code" or not _callback_accepted(req, redirect_uri):
        return html_response(pages.error_page("QQ登录", "redirect_uri 或 response_type 无效。"), 400)
    return html_response(pages.authorize_page(redirect_uri, req.args.get("state", "")))


def qq_confirm(req):
    redirect_uri = req.args.get("redirect_uri", "")
    account = req.args.get("account", "")
    if not _callback_accepted(req, redirect_uri) or not account.isdigit():
        return html_response(pages.error_page("QQ登录", "登录信息无效。"), 400)
    code = req.state.issue_code(account)
    target = "%s%s%s" % (redirect_uri, "&" if "?" in redirect_uri else "?",
                         urlencode([("code", code), ("state", req.args.get("state", ""))]))
    return html_response(pages.qq_forward_page(target), 302, [("Location", target)])


def qq_callback(req):
    qq = req.config.get("qq", {})
    account = req.state.redeem_code(req.args.get("code", ""))
    if account is None and not qq.get("require_code", True):
        account = "10001"
    signed_in = account is not None and bool(qq.get("set_cookie", True))
    headers = []
    if signed_in:
        key = str(qq.get("cookie_value") or secrets.token_hex(16))
        headers.append(("Set-Cookie", "tq_login_key=%s; Path=/" % quote(key, safe="")))
        headers.append(("Set-Cookie", "tq_login_name=%s; Path=/" % quote("QQ" + account, safe="")))
    return html_response(pages.callback_page(signed_in, qq.get("alert", "")), 200, headers)


EXACT = {path: statistics for path in STATS_PATHS}
EXACT.update({
    "/notice/kavrin.txt": notice,
    "/notice/pic.png": notice_picture,
    "/notice/detail.htm": notice_detail,
    "/tq/": login,
    "/tq/index.htm": login,
    "/tq/img/btn_login.png": login_image,
    "/tq/img/btn_min.png": login_image,
    "/tq/img/btn_close.png": login_image,
    "/game/play.htm": game,
    "/game/" + pages.LOADER_NAME: loader,
    "/webgame/": webgame,
    "/site/": site,
    "/qq.aspx": qq_signin,
    "/oauth2.0/authorize": qq_authorize,
    "/oauth2.0/login": qq_confirm,
    pages.CALLBACK_PATH: qq_callback,
})
