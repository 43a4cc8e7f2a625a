"""HTML of the operator's pages. Plain ES3 script, so the embedded Internet Explorer runs it too.

Every configured or requested value goes through esc() (markup) or js() (script data).
"""

import html
import json
from urllib.parse import quote

from records import expand

LOADER_NAME = "WMainLoader.swf"
CALLBACK_PATH = "/isLogin/tq/inpage/qqback.aspx"


def esc(text):
    return html.escape(str(text), quote=True)


def js(value):
    """A script literal that cannot end the script element it sits in."""
    return json.dumps(value, ensure_ascii=True).replace("</", "<\\/")


def html_page(title, body, style=""):
    return ("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
            "<meta http-equiv=\"X-UA-Compatible\" content=\"IE=edge\">"
            "<title>%s</title><style>body{font:12px \"Microsoft YaHei\",SimSun,sans-serif;color:#1e272e}%s</style>"
            "</head>\n<body>\n%s\n</body></html>\n" % (esc(title), style, body)).encode("utf-8")


LOGIN_STYLE = """
body{margin:0;background:#fefefe;overflow:hidden;width:609px;height:301px}
#bar{position:absolute;right:6px;top:6px}
#bar .button{width:24px;height:24px;margin-left:4px}
.button{display:inline-block;cursor:pointer;background-repeat:no-repeat;background-position:0 0;
 text-align:center;color:#fff;font-weight:bold}
#btnMin{background-image:url(img/btn_min.png)}
#btnClose{background-image:url(img/btn_close.png)}
#btnLogin{background-image:url(img/btn_login.png);width:120px;height:36px;line-height:36px;font-size:14px}
#form{position:absolute;left:180px;top:70px}
#form td{padding:4px}
#form input,#form select{width:180px}
#msg{color:#c0392b;height:16px}
#qqState{color:#167aeb}
"""

LOGIN_SCRIPT = """
var encodeLogin = %(encode)s, gameBase = %(game)s;
function command(word) { location.href = 'app://' + word; }
function say(text) { document.getElementById('msg').innerHTML = text; }
function cookie(name) {
  var parts = document.cookie.split(';');
  for (var i = 0; i < parts.length; i++) {
    var p = parts[i].replace(/^\\s+/, '');
    if (p.indexOf(name + '=') == 0) return decodeURIComponent(p.substring(name.length + 1));
  }
  return '';
}
function login() {
  var account = document.getElementById('account').value;
  if (!/^[A-Za-z0-9_\\u4e00-\\u9fa5]{1,20}$/.test(account)) {
    say('\\u8bf7\\u8f93\\u5165\\u6b63\\u786e\\u7684\\u8d26\\u53f7');
    return;
  }
  var server = document.getElementById('server');
  var option = server.options[server.selectedIndex];
  var text = option.text + '-' + account;
  if (encodeLogin) text = encodeURIComponent(text);
  location.href = 'app://loadgame|' + text + '|' + gameBase + '?server=' + encodeURIComponent(option.value)
    + '&username=' + encodeURIComponent(account);
}
setInterval(function () {
  if (cookie('tq_login_key') && !document.getElementById('qqState').innerHTML) {
    var name = cookie('tq_login_name');
    document.getElementById('account').value = name;
    document.getElementById('qqState').innerHTML = 'QQ\\u5df2\\u767b\\u5f55';
  }
}, 1000);
"""


def login_page(host, query, login):
    """The game site's start page: account and server, then app://loadgame; QQ link; minimise and close."""
    options = "".join("<option value=\"%s\">%s</option>" % (esc(s.get("id", "")), esc(s.get("label", "")))
                      for s in login.get("servers", []))
    qq_link = "http://%s/qq.aspx?%s" % (host, query)
    body = """<div id="bar"><span class="button" id="btnMin" title="最小化" onclick="command('minimize')"></span><span
 class="button" id="btnClose" title="关闭" onclick="command('exitgame')"></span></div>
<table id="form">
<tr><td>账号</td><td><input id="account" maxlength="20"></td></tr>
<tr><td>服务器</td><td><select id="server">%s</select></td></tr>
<tr><td></td><td><div id="msg"></div></td></tr>
<tr><td></td><td><div class="button" id="btnLogin" onclick="login()">进入游戏</div></td></tr>
<tr><td></td><td><a id="qqLogin" href="%s">QQ账号登录</a> <span id="qqState"></span></td></tr>
</table>
<script>%s</script>""" % (options, esc(qq_link),
                          LOGIN_SCRIPT % {"encode": js(bool(login.get("encode_login"))),
                                          "game": js("http://%s/game/play.htm" % host)})
    return html_page("Morvane 登录", body, LOGIN_STYLE)


def game_page(host, server, username, game):
    """A game page: the loader movie for the account, and links that start the game hall."""
    hall = expand(game.get("hall", ""), host)
    site = expand(game.get("hall_site", ""), host)
    loader = "%s?username=%s" % (LOADER_NAME, quote(username, safe=""))
    movie = ("<object classid=\"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000\" width=\"960\" height=\"560\">"
             "<param name=\"movie\" value=\"%s\"><embed src=\"%s\" type=\"application/x-shockwave-flash\" "
             "width=\"960\" height=\"560\"></object>" % (esc(loader), esc(loader)))
    links = "<a href=\"%s\">进入游戏大厅</a>" % esc("app://entergame|" + hall)
    if site:
        links += " <a href=\"%s\">进入游戏大厅（指定网站）</a>" % esc("app://entergame|%s|%s" % (hall, site))
    body = "<h1>%s服 %s</h1>\n<div>%s</div>\n<p>%s</p>" % (esc(server), esc(username), movie, links)
    return html_page("%s服 - %s" % (server, username), body, "body{margin:0}")


def webgame_page(host, servers):
    items = "".join("<li><a href=\"%s\">%s</a></li>" % (
        esc("http://%s/game/play.htm?server=%s&username=guest" % (host, quote(str(s.get("id", "")), safe=""))),
        esc(s.get("label", ""))) for s in servers)
    return html_page("网页游戏", "<h1>网页游戏</h1><ul>%s</ul>" % items)


def site_page(host, hall):
    link = "http://%s/download/%s.exe" % (host, quote(hall[:1].upper() + hall[1:], safe=""))
    return html_page("Ombrel游戏大厅", "<h1>Ombrel游戏大厅</h1><p><a href=\"%s\">下载游戏大厅</a></p>" % esc(link))


def notice_detail_page(notice):
    return html_page(notice.get("title", ""), "<h1>%s</h1><p>%s</p>" % (esc(notice.get("title", "")),
                                                                       esc(notice.get("text", ""))))


def qq_forward_page(target):
    """The game-room server's sign-in page moving on to QQ's authorisation page by script."""
    body = ("<p>正在跳转到QQ登录……</p><p><a id=\"go\" href=\"%s\">如果没有自动跳转，请点击这里</a></p>"
            "<script>location.replace(%s);</script>" % (esc(target), js(target)))
    return html_page("QQ登录", body)


def authorize_page(redirect_uri, state):
    """QQ's sign-in form; it sends the account to the confirmation step, which hands out the code."""
    body = """<h1>QQ账号安全登录</h1>
<form action="/oauth2.0/login" method="get">
<input type="hidden" name="redirect_uri" value="%s"><input type="hidden" name="state" value="%s">
<p>QQ号码 <input name="account" value="10001" maxlength="12"></p>
<p><input type="submit" value="授权并登录"></p>
</form>""" % (esc(redirect_uri), esc(state))
    return html_page("QQ登录", body)


def error_page(title, text):
    return html_page(title, "<h1>%s</h1><p>%s</p>" % (esc(title), esc(text)))


def callback_page(signed_in, alert):
    if not signed_in:
        return error_page("QQ登录失败", "登录信息无效，请关闭窗口后重新登录。")
    script = "<script>alert(%s);</script>" % js(alert) if alert else ""
    return html_page("QQ登录成功", "<h1>QQ登录成功</h1><p>请返回登录窗口进入游戏。</p>" + script)
