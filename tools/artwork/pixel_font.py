"""Hand-set glyphs for the label "关闭" of the framed notice's close button, crisp at 11 x 12 pixels."""

# "关闭" at 11 x 12 pixels.
CJK = {
    "关": [
        "..#.....#..",
        "...#...#...",
        "...........",
        ".#########.",
        ".....#.....",
        ".....#.....",
        "###########",
        ".....#.....",
        "....#.#....",
        "...#...#...",
        "..#.....#..",
        "##.......##",
    ],
    "闭": [
        ".#.........",
        "..#.#######",
        "#.........#",
        "#.....#...#",
        "#.#######.#",
        "#....##...#",
        "#...#.#...#",
        "#..#..#...#",
        "#.#...#...#",
        "#.....#...#",
        "#...###...#",
        "#........##",
    ],
}


def glyph_cells(text, table, advance):
    """(column, row) of every set cell of the text, glyphs placed advance cells apart."""
    cells = []
    for n, ch in enumerate(text):
        for row, line in enumerate(table[ch]):
            for col, mark in enumerate(line):
                if mark == "#":
                    cells.append((n * advance + col, row))
    return cells
