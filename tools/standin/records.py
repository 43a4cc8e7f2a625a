"""Text formats the launcher reads: the update profile and the notice record."""

PROFILE_SECTION = "VerKey"

# Field order of the notice record; "times" is how often it is shown in one run.
NOTICE_FIELDS = ("id", "last_day", "title", "link", "text", "picture", "times")


def expand(value, host, name=""):
    """Fills the {host} and {name} placeholders of a configured value."""
    return str(value).replace("{host}", host).replace("{name}", name)


def profile_text(entries, host, name):
    """A Windows profile with one section, keys in their configured order, CRLF line ends."""
    lines = ["[" + PROFILE_SECTION + "]"]
    for key, value in entries.items():
        lines.append("%s=%s" % (key, expand(value, host, name)))
    return "\r\n".join(lines) + "\r\n"


def profile_entries(config, name):
    """The profile keys for a hall name: its own entry, else the default with {name} filled in later."""
    own = config.get("update", {}).get(name)
    if own is not None:
        return own
    return config.get("hall_default", {})


def notice_text(notice, host):
    """The seven fields joined by "|"; an absent field is empty, no line end follows the last."""
    return "|".join(expand(notice.get(field, ""), host) for field in NOTICE_FIELDS)


def encode_ansi(text, encoding):
    """Text in the client's ANSI code page; characters it cannot hold become "?" as Windows does."""
    return text.encode(encoding or "gbk", errors="replace")
