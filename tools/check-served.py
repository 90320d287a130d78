#!/usr/bin/env python3
"""Checks that no method of a registered interface is answered by its
fallback unnoticed. For every interface slot an area registers a service
in (registry.Add in its Register<Area>Services), each method the interface
declares must be overridden by a class between the registered service and the slot's
fallback (the service itself or one of its bases), with a body that does
more than hand the call to the fallback; or it is listed, with the reason
it is left to the fallback, in game/shell/FallbackOnlyMethods.txt, one line
per method:
    IInterface::Method: reason
The check fails on a fallback-only method the list does not name, and on a
listed method that a service now serves, so the list never goes stale.
Each method left to its fallback must note it once in the log
(NoteUnansweredMethod in the fallback's body), unless its reason begins
"answered in the fallback:". It reads the sources only (comments and
literals stripped, class bodies found by their braces); nothing is built.
  tools/check-served.py [source root]"""
import pathlib
import re
import sys

LIST = pathlib.Path("game/shell/FallbackOnlyMethods.txt")


TOKEN_RE = re.compile(r"//[^\n]*|/\*.*?\*/|\"(?:\\.|[^\"\\\n])*\"|'(?:\\.|[^'\\\n])*'", re.S)


def strip_source(text):
    """The text with comments blanked and string and character literals
    emptied, so that no brace or word inside them counts."""
    return TOKEN_RE.sub(lambda m: " " if m.group(0)[0] == "/" else m.group(0)[0] * 2, text)


def match_brace(text, open_index):
    """The index just past the brace that closes the one at open_index, or
    -1 when the text ends first."""
    depth = 0
    for i in range(open_index, len(text)):
        if text[i] == "{":
            depth += 1
        elif text[i] == "}":
            depth -= 1
            if depth == 0:
                return i + 1
    return -1


def flatten_body(body):
    """A class body with every nested brace block (inline function bodies,
    nested classes, initialisers) replaced by ';', so that each member
    declaration is one statement."""
    out = []
    depth = 0
    for c in body:
        if c == "{":
            if depth == 0:
                out.append(";")
            depth += 1
        elif c == "}":
            depth -= 1
        elif depth == 0:
            out.append(c)
    return "".join(out)


CLASS_RE = re.compile(r"\b(?:class|struct)\s+([A-Za-z_]\w*)(?:\s+final)?\s*(:[^{;()]*)?\{")
ACCESS_RE = re.compile(r"^\s*(?:(?:public|protected|private)\s*:\s*)+")


def parse_bases(text):
    bases = []
    if not text:
        return bases
    for part in text[1:].split(","):
        part = re.sub(r"<.*", "", part).strip()
        words = [w for w in re.split(r"\s+", part) if w not in ("public", "protected", "private", "virtual")]
        if words:
            bases.append(words[-1].split("::")[-1])
    return bases


BUILTIN_TYPES = {"bool", "char", "short", "int", "long", "unsigned", "signed", "float", "double", "void"}


def split_parameters(text):
    """The parameters of a list, split at the commas outside brackets."""
    parts, depth, current = [], 0, []
    for c in text:
        if c in "(<[":
            depth += 1
        elif c in ")>]":
            depth -= 1
        if c == "," and depth == 0:
            parts.append("".join(current))
            current = []
        else:
            current.append(c)
    parts.append("".join(current))
    return [p for p in (p.strip() for p in parts) if p]


def parameter_types(statement, paren):
    """The parameter types of the function declared at the bracket, without
    names or default values, written the same way for every declaration."""
    depth = 0
    for close in range(paren, len(statement)):
        depth += statement[close] == "("
        depth -= statement[close] == ")"
        if depth == 0:
            break
    types = []
    for parameter in split_parameters(statement[paren + 1 : close]):
        parameter = re.sub(r"=.*", "", parameter, flags=re.S)
        parameter = re.sub(r"\s*([*&])\s*", r"\1 ", parameter).split()
        if len(parameter) > 1 and re.fullmatch(r"[A-Za-z_]\w*", parameter[-1]) and parameter[-1] not in BUILTIN_TYPES:
            parameter.pop()
        types.append(" ".join(parameter).replace(" *", "*").replace(" &", "&").strip())
    return ",".join(t for t in types if t != "void")


def method(statement):
    """The (name, parameter types) of the function a member statement
    declares, or None."""
    paren = statement.find("(")
    if paren < 0:
        return None
    m = re.search(r"([A-Za-z_~]\w*)\s*$", statement[:paren])
    if not m or m.group(1).startswith("~") or m.group(1) == "operator":
        return None
    return (m.group(1), parameter_types(statement, paren))


class ClassInfo:
    def __init__(self, name, path, bases, statements):
        self.name = name
        self.path = path
        self.bases = bases
        self.statements = statements

    def virtuals(self):
        """The functions the class declares virtual (an interface's
        methods), as (name, parameter types)."""
        found = []
        for s in self.statements:
            if re.match(r"\s*virtual\b", s):
                m = method(s)
                if m and m not in found:
                    found.append(m)
        return found

    def overrides(self):
        """The functions the class overrides, as (name, parameter types)."""
        found = set()
        for s in self.statements:
            if re.search(r"\)\s*(?:const\s*)?(?:noexcept\s*)?(?:override|final)\b", s):
                m = method(s)
                if m:
                    found.add(m)
        return found


def read_classes(texts, root):
    classes = {}
    for path, text in texts.items():
        for m in CLASS_RE.finditer(text):
            end = match_brace(text, m.end() - 1)
            if end < 0:
                continue
            body = flatten_body(text[m.end() : end - 1])
            statements = [ACCESS_RE.sub("", s) for s in body.split(";")]
            info = ClassInfo(m.group(1), path.relative_to(root), parse_bases(m.group(2)), statements)
            # A header's class wins over a same-named helper class in a
            # source file.
            if m.group(1) not in classes or path.suffix == ".h":
                classes.setdefault(m.group(1), info)
                if path.suffix == ".h":
                    classes[m.group(1)] = info
    return classes


def forwarding_bodies(texts, owners, fallbacks):
    """The (class, method) pairs of the owner classes whose out-of-line body
    does nothing but call the fallback's method of the same name: such an
    override still leaves the answer to the fallback."""
    found = set()
    if not owners:
        return found
    definition = re.compile(r"\b(" + "|".join(sorted(owners)) + r")::([A-Za-z_]\w*)\s*\(")
    for path, text in texts.items():
        if path.suffix != ".cpp":
            continue
        for m in definition.finditer(text):
            brace = text.find("{", m.end())
            semicolon = text.find(";", m.end())
            if brace < 0 or (0 <= semicolon < brace):
                continue
            end = match_brace(text, brace)
            if end < 0:
                continue
            body = " ".join(text[brace + 1 : end - 1].split())
            call = re.fullmatch(r"(?:return\s+)?([A-Za-z_]\w*)::([A-Za-z_]\w*)\s*\([^;]*\)\s*;", body)
            if call and call.group(1) in fallbacks and call.group(2) == m.group(2):
                found.add((m.group(1), m.group(2)))
    return found


NOTE_CALL = "NoteUnansweredMethod("
# A listed reason that says the fallback's own body gives the game's answer:
# such a method needs no note in the log.
ANSWERED_IN_FALLBACK = "answered in the fallback:"


def definitions(texts, owner, name):
    """The (path, parameter types, body) of each out-of-line definition of
    owner::name, and of each body written inside the owner's class."""
    found = []
    pattern = re.compile(r"\b" + re.escape(owner) + r"::" + re.escape(name) + r"\s*\(")
    inline = re.compile(r"\b" + re.escape(name) + r"\s*\(")
    # A class lives in its own header and source (one class per pair).
    own = {path: text for path, text in texts.items() if path.stem == owner}
    for path, text in (own or texts).items():
        spans = [(m.start(), m.end() - 1) for m in pattern.finditer(text)]
        for m in CLASS_RE.finditer(text):
            if m.group(1) != owner:
                continue
            end = match_brace(text, m.end() - 1)
            spans += [(i.start(), i.end() - 1) for i in inline.finditer(text, m.end(), max(end, m.end()))]
        for start, paren in spans:
            brace = text.find("{", paren)
            semicolon = text.find(";", paren)
            if brace < 0 or (0 <= semicolon < brace):
                continue
            end = match_brace(text, brace)
            if end < 0:
                continue
            found.append((path, parameter_types(text[: brace], paren), text[brace + 1 : end - 1]))
    return found


def silent_fallbacks(root, texts, unserved, listed, fallback_of):
    """A problem for each fallback-only method whose fallback answers
    without noting it once in the log (NoteUnansweredMethod): a method the
    game leaves to its fallback is never silent, unless its listed reason
    says the fallback's own body answers it."""
    problems = []
    for key, (_, service, interface, name, types) in sorted(unserved.items()):
        fallback = fallback_of.get(interface)
        # An unlisted one fails anyway, with the list's own message.
        if not fallback or key not in listed or listed[key][1].startswith(ANSWERED_IN_FALLBACK):
            continue
        bodies = [d for d in definitions(texts, fallback, name) if types is None or d[1] == types]
        if not bodies:
            problems.append(f"{key}: no body of {fallback}::{name} was found")
            continue
        for path, _, body in bodies:
            if NOTE_CALL not in body:
                problems.append(
                    f"{path.relative_to(root).as_posix()}: {fallback}::{name} answers {key} for the registered {service} "
                    "without a line in the log (NoteUnansweredMethod)"
                )
    return problems


def read_list(path):
    """The listed methods {"I::M": (line number, reason)} and the faults of
    the list itself."""
    listed = {}
    faults = []
    if not path.exists():
        return listed, faults
    for number, line in enumerate(path.read_text().splitlines(), 1):
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        m = re.fullmatch(r"([A-Za-z_]\w*::[A-Za-z_]\w*(?:\([^()]*\))?):\s*(\S.*)", line.strip())
        if not m:
            faults.append(f"{LIST}:{number}: not 'Interface::Method: reason': {line.strip()}")
            continue
        if m.group(1) in listed:
            faults.append(f"{LIST}:{number}: {m.group(1)} is listed twice")
        listed[m.group(1)] = (number, m.group(2))
    return listed, faults


def service_chain(classes, service, stops):
    """The classes from the service down its bases, short of the stops (the
    interface and its fallback) and of classes outside the game's sources."""
    chain = []
    stack = [service]
    while stack:
        name = stack.pop()
        if name in chain or name in stops or name not in classes:
            continue
        chain.append(name)
        stack.extend(reversed(classes[name].bases))
    return chain


def check(root):
    """The fallback-only methods found {"I::M": (header, service)} and the
    problems, each a line to print."""
    root = pathlib.Path(root)
    game = root / "game"
    texts = {}
    for path in sorted(game.rglob("*.h")) + sorted(game.rglob("*.cpp")):
        texts[path] = strip_source(path.read_text(errors="replace"))
    classes = read_classes(texts, root)

    # The slots' interface and fallback class, from the slots' definitions
    # and their fallback objects' declarations.
    slots = {}
    for path, text in texts.items():
        if path.suffix != ".cpp":
            continue
        for m in re.finditer(r"GameInterfaceSlot<\s*(\w+)\s*>\s+(g_\w+)\s*\([^,()]*,\s*(\w+)\s*\)", text):
            decl = re.search(r"\b([A-Za-z_]\w*)\s+" + re.escape(m.group(3)) + r"\s*[;({]", text)
            slots[m.group(2)] = (m.group(1), decl.group(1) if decl else None)

    registered = {}
    for path, text in texts.items():
        if path.suffix == ".cpp":
            for m in re.finditer(r"\.\s*Add\(\s*(g_\w+)\s*,\s*&?\s*([A-Za-z_]\w*)::Instance\(\)", text):
                registered[m.group(1)] = m.group(2)

    problems = []
    chains = {}
    for slot, service in sorted(registered.items()):
        if slot not in slots:
            problems.append(f"{slot}: registered, but no definition of the slot was found")
        elif slots[slot][0] not in classes:
            problems.append(f"{slot}: the interface {slots[slot][0]} was not found")
        elif service not in classes:
            problems.append(f"{slot}: the registered {service} was not found")
        else:
            chains[slot] = service_chain(classes, service, slots[slot])
    owners = {name for chain in chains.values() for name in chain}
    forwards = forwarding_bodies(texts, owners, {fallback for _, fallback in slots.values() if fallback})

    unserved = {}
    for slot, chain in chains.items():
        interface = slots[slot][0]
        served = {m for name in chain for m in classes[name].overrides() if (name, m[0]) not in forwards}
        served_names = {name for name, _ in served}
        methods = classes[interface].virtuals()
        for name, types in methods:
            # An overloaded name is told apart by its parameter types.
            overloaded = sum(1 for other, _ in methods if other == name) > 1
            if (name, types) in served if overloaded else name in served_names:
                continue
            key = f"{interface}::{name}({types})" if overloaded else f"{interface}::{name}"
            unserved[key] = (classes[interface].path, registered[slot], interface, name, types if overloaded else None)

    listed, faults = read_list(root / LIST)
    problems.extend(faults)
    problems.extend(silent_fallbacks(root, texts, unserved, listed, {i: f for i, f in slots.values()}))
    for key, (path, service, *_) in sorted(unserved.items()):
        if key not in listed:
            problems.append(
                f"{path}: {key} is answered only by its fallback (the registered {service} does not serve it) "
                f"and {LIST} does not list it"
            )
    for key, (number, _) in sorted(listed.items(), key=lambda item: item[1][0]):
        if key not in unserved:
            problems.append(
                f"{LIST}:{number}: {key} is listed as answered by its fallback, but a service serves it "
                "or no registered interface declares it"
            )
    return unserved, problems


def main(argv):
    root = pathlib.Path(argv[1]) if len(argv) > 1 else pathlib.Path(__file__).resolve().parent.parent
    unserved, problems = check(root)
    for line in problems:
        print(line)
    if problems:
        return 1
    print(f"served: every method of the registered interfaces is served, but the {len(unserved)} listed in {LIST}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
