#!/usr/bin/env python3
"""How many boards the optimiser needs for a set of workshop orders.

Runs kestrix-cli on every order of bench/orders/orders.tsv with a fixed seed, for 1 s and 10 s
(--short: 1 s only), and prints a Markdown table with one row per order and a total row, to be
pasted into the README. Standard library only.

    bench/quality.py [--cli build/release/bin/kestrix-cli] [--short] [--seed 1] [--threads N]
"""

import argparse
import csv
import json
import math
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def micrometres(text):
    # The tool turns millimetres into micrometres with round(x * 1000), ties to even; Python's
    # round() does the same, so the bound below sees the very sizes the optimiser sees.
    return round(float(text) * 1000)


def read_orders(manifest):
    orders = []
    with open(manifest, newline='') as f:
        for line in f:
            if not line.strip() or line.startswith('#'):
                continue
            name, parts, board, kerf, trim, grain, offcuts = line.rstrip('\n').split('\t')
            length, width = board.lower().split('x')
            orders.append({
                'name': name,
                'parts': os.path.join(os.path.dirname(manifest), parts),
                'board': board,
                'length': micrometres(length),
                'width': micrometres(width),
                'kerf': kerf,
                'trim': trim,
                'grain': grain == '1',
                'offcuts': None if offcuts == 'none' else os.path.join(os.path.dirname(manifest), offcuts),
            })
    return orders


def piece_area_and_count(parts_file):
    area = 0
    pieces = 0
    with open(parts_file, newline='') as f:
        rows = csv.reader(f)
        next(rows)
        for row in rows:
            if not row:
                continue
            count = int(row[3])
            area += micrometres(row[1]) * micrometres(row[2]) * count
            pieces += count
    return area, pieces


def lower_bound(order):
    """Boards that the pieces' area alone needs: ceil(sum of piece areas / trimmed board area).

    The kerf is not counted. Every piece does cost a saw cut, but how much of it lands on the
    board depends on where the piece sits (a piece against the trimmed edge shares that cut with
    the trim), so adding it per piece could overstate the bound; left out, the bound is safe:
    no plan can ever use fewer boards. Off-cut stock is not subtracted either, so an order with
    off-cuts may come out below it; the off-cuts used are shown beside the boards for that reason.
    """
    area, _ = piece_area_and_count(order['parts'])
    trim = 2 * micrometres(order['trim'])
    board = (order['length'] - trim) * (order['width'] - trim)
    return -(-area // board)  # exact integer ceiling: no float rounding on a full board


def kerf_bound(order):
    """A sharper bound that counts the saw: ceil(sum of (w + kerf)(h + kerf) / (W + kerf)(H + kerf)).

    On one board any two pieces lie at least a kerf apart, so each piece grown by a kerf to the
    right and downwards stays inside the trimmed board grown by a kerf the same way, and the grown
    pieces do not overlap. Turning a piece does not change its grown area. Off-cut stock is not
    subtracted, as for the plain bound.
    """
    kerf = micrometres(order['kerf'])
    grown = 0
    with open(order['parts'], newline='') as f:
        rows = csv.reader(f)
        next(rows)
        for row in rows:
            if row:
                grown += (micrometres(row[1]) + kerf) * (micrometres(row[2]) + kerf) * int(row[3])
    trim = 2 * micrometres(order['trim'])
    board = (order['length'] - trim + kerf) * (order['width'] - trim + kerf)
    return -(-grown // board)


def run_child(args):
    """Runs the tool, returns (exit code, stdout, stderr, peak resident set size in kB).

    wait4() gives this child's own rusage, so each run's peak memory is its own and not the
    maximum over every child so far (which RUSAGE_CHILDREN would give)."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        child = subprocess.Popen(args, stdout=out, stderr=err)
        _, status, usage = os.wait4(child.pid, 0)
        child.returncode = os.waitstatus_to_exitcode(status)
        out.seek(0)
        err.seek(0)
        return child.returncode, out.read().decode(), err.read().decode(), usage.ru_maxrss


def capabilities(cli):
    """Which optional switches the tool takes, from its own help text."""
    code, out, err, _ = run_child([cli, 'optimise', '--help'])
    text = out + err
    return {'search': '--search' in text, 'threads': '--threads' in text}


def optimise(cli, order, seconds, seed, search, threads):
    args = [cli, 'optimise', '--parts', order['parts'], '--sheet-size', order['board'],
            '--kerf', order['kerf'], '--trim', order['trim'],
            '--seconds', str(seconds), '--seed', str(seed), '--json']
    if order['grain']:
        args.append('--grain')
    if order['offcuts']:
        args += ['--offcuts', order['offcuts']]
    if search:
        args += ['--search', search]
    if threads:
        args += ['--threads', str(threads)]
    code, out, err, peak_kb = run_child(args)
    if code == 1 and 'unknown option' in err:
        return None  # an older tool after all: the column stays "-"
    if code != 0:
        sys.exit(f'{order["name"]}: kestrix-cli exited {code}: {err.strip()}')
    result = json.loads(out)
    # The best "% Waste" result: that is the criterion the workshop runs by default and the one
    # that ranks by material, so it is the one that should use the fewest boards. Its "sheets"
    # counts whole boards; "materials" adds the off-cut pieces from stock.
    best = result['best']['waste']
    return {
        'sheets': best['sheets'],
        'offcuts': best['materials'] - best['sheets'],
        'pps': result['passes_per_second'],
        'peak_mb': peak_kb / 1024,
    }


def boards(run):
    if run is None:
        return '-'
    return f'{run["sheets"]} +{run["offcuts"]}' if run['offcuts'] else str(run['sheets'])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--cli', default=os.path.join(ROOT, 'build', 'release', 'bin', 'kestrix-cli'))
    parser.add_argument('--orders', default=os.path.join(HERE, 'orders', 'orders.tsv'))
    parser.add_argument('--short', action='store_true', help='1 s runs only')
    parser.add_argument('--seed', type=int, default=1)
    parser.add_argument('--threads', type=int, default=0, help='passed only when the tool takes it')
    options = parser.parse_args()

    can = capabilities(options.cli)
    times = [1] if options.short else [1, 10]
    threads = options.threads if can['threads'] else 0
    searches = [None] + (['deep'] if can['search'] else [])

    head = ['order', 'pieces', 'board', 'bound', 'kerf bound']
    head += [f'classic {t} s' for t in times] + [f'deep {t} s' for t in times]
    head += ['passes/s classic', 'passes/s deep', 'peak MB']
    print('| ' + ' | '.join(head) + ' |')
    print('|' + '|'.join(['---'] + ['--:'] * (len(head) - 1)) + '|')

    totals = {'pieces': 0, 'bound': 0, 'kerf': 0}
    for order in read_orders(options.orders):
        _, pieces = piece_area_and_count(order['parts'])
        bound = lower_bound(order)
        grown = kerf_bound(order)
        runs = {}
        for search in searches:
            for t in times:
                print(f'{order["name"]}: {search or "classic"} {t} s', file=sys.stderr)
                runs[(search, t)] = optimise(options.cli, order, t, options.seed, search, threads)
        last = times[-1]
        done = [r for r in runs.values() if r]
        # Passes per second from the longest run: start-up weighs least there.
        pps = [runs.get((s, last)) for s in (None, 'deep')]
        row = [order['name'] + (' (off-cuts)' if order['offcuts'] else ''), str(pieces),
               order['board'] + (' grain' if order['grain'] else ''), str(bound), str(grown)]
        row += [boards(runs.get((None, t))) for t in times]
        row += [boards(runs.get(('deep', t))) for t in times]
        row += [f'{r["pps"]:,.0f}' if r else '-' for r in pps]
        row.append(f'{max(r["peak_mb"] for r in done):.0f}')
        print('| ' + ' | '.join(row) + ' |', flush=True)
        totals['pieces'] += pieces
        totals['bound'] += bound
        totals['kerf'] += grown
        for key, r in runs.items():
            if r:
                totals.setdefault(key, [0, 0])
                totals[key][0] += r['sheets']
                totals[key][1] += r['offcuts']

    def total(key):
        if key not in totals:
            return '-'
        sheets, offcuts = totals[key]
        return f'{sheets} +{offcuts}' if offcuts else str(sheets)

    row = ['**total**', str(totals['pieces']), '', str(totals['bound']), str(totals['kerf'])]
    row += [total((None, t)) for t in times] + [total(('deep', t)) for t in times]
    row += ['', '', '']
    print('| ' + ' | '.join(row) + ' |')
    print(f'\nseed {options.seed}; boards = whole boards of the best "% Waste" result, '
          f'"+k" = off-cut pieces from stock used besides; bound = ceil(piece area / trimmed board area); '
          f'kerf bound = the same with pieces and board grown by a kerf.')


if __name__ == '__main__':
    main()
