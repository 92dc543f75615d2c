#!/usr/bin/env python3
"""A whole online match on one machine: a private mosquitto with its users, spades-service, and two
`spades --headless --self-play --online --platform java` processes whose robot users choose online play.

Checks that both apps end well, that their transcripts tell the same game once the client's seats are
turned back to the dealer's, that their final scores agree, that the service's store holds the ratings of
the rating formula, and that both leaderboards list the two players. With --kill, one app is killed in the
middle of the match: the other must show the service's verdict and go back to a working main menu.
"""
import argparse
import os
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

# The client's seat s is the dealer's seat s - 1: its left is the dealer's bottom, and so on.
CLIENT_TO_DEALER = {"left": "bottom", "top": "left", "right": "top", "bottom": "right"}
SEATS = ["left", "top", "right", "bottom"]
SIDES = {"we": "them", "them": "we"}
THRESHOLDS = [33, 78, 125, 177, 238, 315, 429, 720]


def fail(message):
    print("online match: " + message, file=sys.stderr)
    sys.exit(1)


def new_rating(result, own, opp):
    d = abs(opp - own)
    i = next((k for k, t in enumerate(THRESHOLDS) if t >= d), 7)
    change = 13 * result + i if opp > own else 12 * result - i
    return max(0, own + change)


def fields(line):
    words = line.split(" ")
    return words[0], words[1:], dict(w.split("=", 1) for w in words[1:] if "=" in w)


def dealer_view(line, client):
    """The record as the dealer's transcript writes it."""
    if not client:
        return line
    kind, words, named = fields(line)
    seat = CLIENT_TO_DEALER
    if kind == "round":
        return "round %s opener=%s" % (words[0], seat[named["opener"]])
    if kind == "hand":
        return " ".join(["hand", seat[words[0]]] + words[1:])
    if kind == "bids":
        turned = {seat[s]: named[s] for s in SEATS}
        return "bids " + " ".join("%s=%s" % (s, turned[s]) for s in SEATS)
    if kind == "trick":
        turned = {seat[s]: named[s] for s in SEATS}
        return "trick %s leader=%s %s winner=%s" % (words[0], seat[named["leader"]],
                                                    " ".join("%s=%s" % (s, turned[s]) for s in SEATS),
                                                    seat[named["winner"]])
    if kind == "result":
        return " ".join(["result", SIDES[words[0]]] + words[1:])
    if kind == "end":
        return "end we=%s them=%s winner=%s" % (named["them"], named["we"], SIDES[named["winner"]])
    return line


def game_records(lines, client):
    """The game's records in the dealer's seats; a round's hands and its results in a fixed order."""
    records = [dealer_view(l, client) for l in lines if l.split(" ")[0] in
               ("round", "hand", "bids", "trick", "result", "end")]
    # Hands are listed by seat and results we before them: order them the same way on both sides.
    key = {"hand": lambda l: SEATS.index(l.split(" ")[1]), "result": lambda l: 0 if l.split(" ")[1] == "we" else 1}
    out, i = [], 0
    while i < len(records):
        kind = records[i].split(" ")[0]
        j = i
        while j < len(records) and records[j].split(" ")[0] == kind:
            j += 1
        group = records[i:j]
        if kind in key:
            group = sorted(group, key=key[kind])
        out += group
        i = j
    return out


def run(command, **kwargs):
    return subprocess.run(command, check=True, capture_output=True, text=True, **kwargs).stdout.strip()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True, help="the build's bin folder")
    parser.add_argument("--broker-script", required=True)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--kill", action="store_true", help="kill one app in the middle of the match")
    parser.add_argument("--seconds", type=int, default=600)
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="spades-online-")
    broker = os.path.join(work, "broker")
    run([args.broker_script, "start", broker, "spades-service", "dev-a", "dev-b"])
    apps = {}
    try:
        run([args.broker_script, "service", broker, os.path.join(args.bin, "spades-service")])
        port = open(os.path.join(broker, "port")).read().strip()
        for name in ("dev-a", "dev-b"):
            out = open(os.path.join(work, name + ".out"), "w")
            err = open(os.path.join(work, name + ".err"), "w")
            apps[name] = subprocess.Popen(
                [os.path.join(args.bin, "spades"), "--headless", "--self-play", "--online", "--platform", "java",
                 "--seed", str(args.seed), "--mqtt", "127.0.0.1:" + port,
                 "--mqtt-credentials", os.path.join(broker, "credentials", name),
                 "--data-dir", os.path.join(work, "data-" + name),
                 "--platform-log", os.path.join(work, name + ".platform.log")],
                stdout=out, stderr=err)
        transcript = lambda name: open(os.path.join(work, name + ".out")).read().splitlines()
        deadline = time.time() + args.seconds
        killed = None
        while any(p.poll() is None for p in apps.values()):
            if time.time() > deadline:
                fail("the match did not end within %d s; see %s" % (args.seconds, work))
            if args.kill and killed is None and any(l.startswith("trick 3 ") for l in transcript("dev-b")):
                apps["dev-b"].send_signal(signal.SIGKILL)
                killed = "dev-b"
            time.sleep(0.2)
        for name, app in apps.items():
            if name != killed and app.returncode != 0:
                fail("%s ended with %d: %s" % (name, app.returncode, open(os.path.join(work, name + ".err")).read()[-2000:]))

        db = sqlite3.connect(os.path.join(broker, "service-data", "spades-service.db"))
        ratings = dict(db.execute("SELECT id, rating FROM accounts"))
        if killed:
            survivor = transcript("dev-a")
            if "verdict" not in survivor:
                fail("dev-a was not shown the verdict after dev-b was killed; see " + work)
            after = survivor[survivor.index("verdict") + 1:]
            if not any(l.startswith("leaderboard ") for l in after):
                fail("dev-a did not get back to a working main menu and its online menu; see " + work)
            if ratings.get("dev-a") != new_rating(1, 1000, 1000):
                fail("dev-a's rating after the verdict is %s, not %d" % (ratings.get("dev-a"), new_rating(1, 1000, 1000)))
            print("online match: dev-b killed after trick 3; dev-a shown the verdict, rating %d" % ratings["dev-a"])
            return

        lines = {name: transcript(name) for name in apps}
        dealer = [n for n in apps if "online dealer=yes" in lines[n]]
        if len(dealer) != 1:
            fail("not exactly one dealer: %s" % dealer)
        dealer = dealer[0]
        client = [n for n in apps if n != dealer][0]
        ours, theirs = game_records(lines[dealer], False), game_records(lines[client], True)
        if not ours or ours != theirs:
            first = next((i for i, (a, b) in enumerate(zip(ours, theirs)) if a != b), min(len(ours), len(theirs)))
            fail("the transcripts differ at record %d: %r / %r; see %s" % (
                first, ours[first] if first < len(ours) else None, theirs[first] if first < len(theirs) else None, work))
        end = [l for l in ours if l.startswith("end ")]
        if len(end) != 1:
            fail("the game has no end record")
        _, _, final = fields(end[0])
        dealer_won = int(final["we"]) - int(final["them"]) >= 1
        expected = {dealer: new_rating(1 if dealer_won else 0, 1000, 1000),
                    client: new_rating(0 if dealer_won else 1, 1000, 1000)}
        if ratings != expected:
            fail("the service holds the ratings %s, not %s" % (ratings, expected))
        for name in apps:
            board = [l for l in lines[name] if l.startswith("leaderboard ")]
            if not all(any(p in row for row in board) for p in apps):
                fail("%s's leaderboard does not show both players: %s" % (name, board))
        print("online match: seed %d, %d records alike, %s; ratings %s" % (args.seed, len(ours), end[0], ratings))
    finally:
        for app in apps.values():
            if app.poll() is None:
                app.kill()
                app.wait()
        subprocess.run([args.broker_script, "stop", broker], capture_output=True)
        # A failed match keeps its folder for the logs that fail() points to.
        if sys.exc_info()[0] is None:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
