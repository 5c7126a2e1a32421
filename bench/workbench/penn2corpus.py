#!/usr/bin/env python3
"""penn2corpus: Penn-style trees to the workbench's corpus notation.

    penn2corpus.py [--copies N] [FILE ...]   (standard input when no FILE)

Every tree of the input (one per line or spread over lines) becomes one tree of
the corpus: a heading "tree #K", then "(" the root node ")". A preterminal
(TAG word) becomes the leaf TAG/word, any other constituent (LABEL daughters)
the bracketed node (LABEL daughters). An unlabelled outermost bracket around a
single tree, as in "( (S ...) )", is dropped. Characters that the corpus
notation reserves are replaced: "(" and ")" in words by -LRB- and -RRB-, "|"
in words by "!", "/" and "|" in tags by "+". With --copies N the whole input
is written N times in a row (trees numbered on).
"""
import sys

RESERVED_WORD = {"(": "-LRB-", ")": "-RRB-"}


def tokens(stream):
    for line in stream:
        for tok in line.replace("(", " ( ").replace(")", " ) ").split():
            yield tok


def trees(stream):
    """Yields each tree as nested lists [label, child, ...]; a word is a str."""
    stack = []
    for tok in tokens(stream):
        if tok == "(":
            stack.append([None])
        elif tok == ")":
            node = stack.pop()
            if stack:
                stack[-1].append(node)
            else:
                yield node
        elif not stack:
            raise SystemExit("penn2corpus: text outside a tree: " + tok)
        elif stack[-1][0] is None and len(stack[-1]) == 1:
            stack[-1][0] = tok
        else:
            stack[-1].append(tok)
    if stack:
        raise SystemExit("penn2corpus: unclosed tree at the end of the input")


def tag(label):
    return label.replace("/", "+").replace("|", "+") or "X"


def word(w):
    return RESERVED_WORD.get(w, w).replace("(", "-LRB-").replace(")", "-RRB-").replace("|", "!")


def node_text(node, out):
    label = tag(node[0] or "")
    kids = node[1:]
    if len(kids) == 1 and isinstance(kids[0], str):
        out.append(label + "/" + word(kids[0]))
        return
    out.append("(" + label)
    for kid in kids:
        if isinstance(kid, str):  # a word beside constituents: a leaf of its own
            out.append("X/" + word(kid))
        else:
            node_text(kid, out)
    out[-1] += ")"


def main(argv):
    copies = 1
    files = []
    args = iter(argv)
    for a in args:
        if a == "--copies":
            copies = int(next(args))
        elif a in ("-h", "--help"):
            print(__doc__.strip())
            return 0
        else:
            files.append(a)
    texts = []
    streams = [open(f, encoding="utf-8") for f in files] if files else [sys.stdin]
    for s in streams:
        for t in trees(s):
            if t[0] is None and len(t) == 2 and not isinstance(t[1], str):
                t = t[1]
            out = []
            node_text(t, out)
            texts.append("(" + " ".join(out) + ")\n")
    write = sys.stdout.write
    k = 0
    write("\n")
    for _ in range(copies):
        for text in texts:
            k += 1
            write("\ntree #%d\n" % k)
            write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
