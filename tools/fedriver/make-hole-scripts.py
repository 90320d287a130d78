#!/usr/bin/env python3
"""Writes the two scripts of the network hole check from lists of strokes.

  make-hole-scripts.py <out prefix> <host strokes> <joiner strokes> [<menu screen>]

Each script is OnlineLobbyHost.txt / OnlineLobbyJoiner.txt (next to this
file) up to the match's start, then the strokes of its own golfer (after
the first, a shot of the other golfer's turn that follows it), then
the scorecard, its Leave Course and the wait for the menu screen the game
returns to; written to <out prefix>H.txt and <out prefix>J.txt.

A stroke is [dN|uN][b]:H, comma-separated: N aim steps down (d) or up (u),
b takes the driver from the golf bag, and Space is held for H steps.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def strokes(spec):
    out = []
    n = 0
    for s in spec.split(','):
        if not s:
            continue
        pre, hold = s.split(':')
        n += 1
        out += ['ready 20000', 'key return', 'playerturn 3000', 'wait 30', f'shot t{n}.bmp']
        if 'b' in pre:
            out += ['key return', 'wait 30', 'key left', 'wait 10', 'key space', 'wait 30']
            pre = pre.replace('b', '')
        if pre:
            d, steps = pre[0], int(pre[1:])
            out += [('key down' if d == 'd' else 'key up')] * steps
        out += [f'key space {int(hold)}', 'wait 200', f'shot s{n}.bmp']
        # The other game's golfer plays next: this game's banner says that
        # the player waits.
        if n == 1:
            out += ['turn 20000', 'wait 30', 'shot w1.bmp']
    return out


def make(src, spec, menu, dst):
    with open(src) as f:
        s = f.read()
    i = s.index('netplay 20000')
    lines = s[:i].splitlines() + ['netplay 20000', 'wait 600', 'shot match.bmp'] + strokes(spec)
    # The card, then Leave Course (under Replay Match) back to the menus.
    lines += ['screen ScorecardScreen 40000', 'wait 60', 'card', 'shot card.bmp', 'key down', 'wait 4',
              'key return']
    lines += [f'screen {menu} 6000' if menu else 'wait 1500', 'wait 60', 'shot menu.bmp']
    with open(dst, 'w') as f:
        f.write('\n'.join(lines) + '\n')


def main(argv):
    if len(argv) not in (4, 5):
        sys.stderr.write(__doc__)
        return 2
    menu = argv[4] if len(argv) == 5 else ''
    make(os.path.join(HERE, 'OnlineLobbyHost.txt'), argv[2], menu, argv[1] + 'H.txt')
    make(os.path.join(HERE, 'OnlineLobbyJoiner.txt'), argv[3], menu, argv[1] + 'J.txt')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
