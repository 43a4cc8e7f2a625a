"""Response bodies that know their length and can be streamed in pieces of any size."""

import os

PATTERN_CYCLE = 251  # a prime, so the pattern never lines up with chunk or block sizes
_PATTERN = bytes(range(PATTERN_CYCLE))
MAX_GENERATED = 1 << 31


def pattern_bytes(offset, count):
    """Bytes offset .. offset+count of the generated body: byte i has the value i mod 251."""
    start = offset % PATTERN_CYCLE
    reps = (start + count) // PATTERN_CYCLE + 1
    return (_PATTERN * reps)[start:start + count]


class BytesBody:
    def __init__(self, data):
        self.data = bytes(data)
        self.length = len(self.data)

    def read(self, offset, count):
        return self.data[offset:offset + count]

    def describe(self):
        return {"bytes": self.length}


class PatternBody:
    def __init__(self, size):
        self.length = size

    def read(self, offset, count):
        return pattern_bytes(offset, max(0, min(count, self.length - offset)))

    def describe(self):
        return {"size": self.length}


class FileBody:
    """A file of the state folder; its length is taken once, when the response starts."""

    def __init__(self, path):
        self.path = path
        self.length = os.path.getsize(path)

    def read(self, offset, count):
        count = max(0, min(count, self.length - offset))
        with open(self.path, "rb") as f:
            f.seek(offset)
            return f.read(count)

    def describe(self):
        return {"file": os.path.basename(self.path), "bytes": self.length}


class SliceBody:
    """count bytes of another body from offset on: the part a range asks for."""

    def __init__(self, body, offset, count):
        self.body = body
        self.offset = offset
        self.length = count

    def read(self, offset, count):
        count = max(0, min(count, self.length - offset))
        return self.body.read(self.offset + offset, count)

    def describe(self):
        return dict(self.body.describe(), offset=self.offset, bytes=self.length)


def iter_pieces(body, piece_size, limit=None):
    """Yields the body (or its first limit bytes) in pieces of at most piece_size bytes."""
    end = body.length if limit is None else min(limit, body.length)
    offset = 0
    while offset < end:
        piece = body.read(offset, min(piece_size, end - offset))
        if not piece:
            return
        yield piece
        offset += len(piece)


def state_file(state_dir, name):
    """The path of a plain file directly inside state_dir, or None for any other name."""
    if not state_dir or not name or name.startswith(".") or "/" in name or "\\" in name or "\0" in name:
        return None
    path = os.path.realpath(os.path.join(state_dir, name))
    if os.path.dirname(path) != state_dir or not os.path.isfile(path):
        return None
    return path
