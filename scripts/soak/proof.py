#!/usr/bin/env python3
"""Runs ufocat headless under load and faults and checks that no weener is lost.

  proof.py soak   --ufocat BIN --report BIN [--games 2000] [--jobs 2] [--seed S] [--work DIR] [--impatient]
  proof.py kill   --ufocat BIN --report BIN [--kills 200]  [--jobs 4] [--seed S] [--work DIR]
  proof.py memory --ufocat BIN [--games 500] [--early 10] [--limit 0.05] [--work DIR]

soak: launches of many generated games each (all difficulties, autoplay bursts, pauses,
restarts, menu trips, shop visits with rewarded adverts and purchases, volume changes, advert
faults), two launches per data folder. After each launch: the exit code, the sanitizers' output,
the error lines, the weener ledger counted from the trace against the stored balance, the best
results against the game-over labels, and that no game time passes under a shown full-screen
advert (from its opened to its closed report every trace line has the same game time and frame,
and the game is paused).

kill: each data folder goes through rounds of a launch killed with SIGKILL at a random moment,
then a launch that only opens the main menu. The store must hold every catch and purchase the
trace shows finished, every record must read back, and the game must start.

memory: one launch of many games; the program's resident memory (VmRSS) is read when the trace
shows the early game over and the last one.

Every run writes a JSON summary line on stdout at the end and exits 1 on any failure.
`make soak`, `make soak-short`, `make killtest` and `make memtest` run them; BIN --report is
proof_store_report from the same build folder. The soak's players wait for every advert and
count to end; --impatient players do not, which shows the shop's faults with counts cut short.
"""

import argparse
import concurrent.futures
import json
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

REWARD = 250
ALLOWED_ERRORS = {"ERORR, Admob Not initalized", "ERORR, no rewarded add loadet. Try again"}
# The sandbox's own failure messages behind the rewarded advert's failure lines.
ALLOWED_ERROR_TAILS = {
    "HandleRewardedAdFailedToLoad event received with message: ": {"No fill."},
    "HandleRewardedAdFailedToShow event received with message: ": {
        "The ad is not ready.", "Another full-screen ad is already showing.", "The ad failed to show."},
}
SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "SUMMARY: UndefinedBehaviorSanitizer")
ITEMS = ["orange_ship", "watermelon_ship", "banana_ship"]  # page order in the shop
MODES = ["Easy", "Medium", "Hard"]
SCORE_RE = re.compile(r"^Score (\d+)$")
LEVEL_RE = re.compile(r"^Level (\d+)$")
METEORS_RE = re.compile(r"^Meteors (\d+)$")
WEENER_RE = re.compile(r"^Weener (\d+)$")
PRICE_RE = re.compile(r"^(\d+)w$")


def sanitizer_env():
    env = dict(os.environ)
    env.setdefault("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=0")
    env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1")
    env["SDL_VIDEODRIVER"] = "offscreen"
    env["ALSOFT_DRIVERS"] = "null"
    return env


# ---------------------------------------------------------------------------------------------
# Scripts


def advert_faults(rng):
    """Start-up settings of a launch: --ads text."""
    parts = []
    r = rng.random()
    if r < 0.12:
        parts.append("init=never")
    elif r < 0.40:
        parts.append("init=delay:%d" % rng.randint(1000, 40000))
    parts += runtime_faults(rng)
    return " ".join(parts)


def runtime_faults(rng):
    parts = ["fill=%.2f" % rng.choice([1.0, 1.0, 0.8, 0.5, 0.0])]
    if rng.random() < 0.3:
        parts.append("fill.rewarded=%.2f" % rng.choice([1.0, 0.5, 0.0]))
    parts.append("fail_show=%.2f" % rng.choice([0.0, 0.0, 0.2, 0.5, 1.0]))
    parts.append("player=%s" % rng.choice(["watch", "watch", "close_early"]))
    parts.append("latency=%d" % rng.choice([0, 100, 500, 1500, 4000]))
    parts.append("length=%d" % rng.choice([300, 800, 1500, 3000]))
    return parts


def make_script(rng, games, autoplay_share=0.5, autoplay_max=5.0, ads="", shop_share=0.25, impatient=False):
    """A script of `games` games with menu trips, shop visits and settings; `ads` is the launch's
    --ads text."""
    out = ["# launched with --ads " + ads, "wait-scene MainMenu 60", "wait %.2f" % rng.uniform(0.05, 1.0)]
    # The longest full-screen advert plus its latency bounds every wait for one.
    ad_wait = 3.0 + 4.0 + 2.0
    played = 0
    where = "menu"
    while played < games:
        if where == "menu":
            r = rng.random()
            if r < shop_share:
                shop_visit(rng, out, ad_wait, impatient)
            elif r < shop_share + 0.07:
                out += ["click btnSettings", "wait-scene Settings 60", "wait %.2f" % rng.uniform(0.05, 0.5)]
                for _ in range(rng.randint(1, 3)):
                    out.append("slider %s %.1f" % (rng.choice(["sliSfxVolume", "sliSoundVolume"]), rng.uniform(-80, 0)))
                    out.append("wait %.2f" % rng.uniform(0.0, 0.3))
                out += ["click btnBack", "wait-scene MainMenu 60", "wait %.2f" % rng.uniform(0.05, 0.5)]
            elif r < shop_share + 0.11:
                out += ["click btnAdsWatched", "wait %.1f" % ad_wait]
            if rng.random() < 0.1:
                out.append("ads " + " ".join(runtime_faults(rng)))
            out += ["click btn" + rng.choice(MODES), "wait-scene Game 60"]
        # A game: from the countdown to the game over or the pause menu's way out.
        out.append("wait-state Play 120")
        played += 1
        nxt = None
        if rng.random() < 0.15:
            out += ["wait %.2f" % rng.uniform(0.02, 0.3), "click btnPause", "wait %.2f" % rng.uniform(0.1, 1.5)]
            r = rng.random()
            if r < 0.7:
                out.append("click btnResume")
            elif r < 0.85:
                # The whole game-over sequence, then the game-over screen.
                out.append("click btnRestartFromMenu")
                nxt = "over"
            else:
                with_sound_interstitial(out, ["click btnMainMenuFromPause", "wait-scene MainMenu %.0f" % (ad_wait + 30)])
                nxt = "menu"
        if nxt is None:
            if rng.random() < 0.12:
                out += ["wait %.2f" % rng.uniform(0.05, 0.3), "click btnAdx2"]
            if rng.random() < autoplay_share:
                out += ["autoplay on", "wait %.2f" % rng.uniform(0.3, autoplay_max), "autoplay off"]
            nxt = "over"
        if nxt == "over":
            out += ["wait-state GameOver 600", "wait %.2f" % rng.uniform(2.8, 3.5)]
            if rng.random() < 0.6:
                with_sound_interstitial(out, ["click btnRestart", "wait-state PrepareGame %.0f" % (ad_wait + 30)])
                nxt = "game"
            else:
                with_sound_interstitial(out, ["click btnMainMenu", "wait-scene MainMenu %.0f" % (ad_wait + 30)])
                nxt = "menu"
        where = nxt
    if where != "menu":
        out += ["wait-state Play 120"]
    out += ["wait 0.5", "quit"]
    # A scene that has just opened can be opened once more in the next frame (an interstitial
    # reload that fails at once calls the play scene's leave callback again); a click pressed
    # across that reload is lost, so every click waits a few frames after a scene opens.
    settled = []
    for i, line in enumerate(out):
        settled.append(line)
        if line.startswith("wait-scene") and i + 1 < len(out) and not out[i + 1].startswith("wait "):
            settled.append("wait 0.1")
    return "\n".join(settled) + "\n"


def with_sound_interstitial(out, lines):
    """An interstitial that fails to show leaves the game-over screen waiting for a second press
    (reported apart); the soak shows its interstitials with show failures off."""
    fail = None
    for line in reversed(out):
        m = re.search(r"fail_show=([0-9.]+)", line)
        if m:
            fail = m.group(1)
            break
    if fail is not None and float(fail) > 0:
        out += ["ads fail_show=0"] + lines + ["ads fail_show=" + fail]
    else:
        out += lines


def shop_visit(rng, out, ad_wait, impatient=False):
    # Mostly long enough for the advert the shop loads on opening (latency up to 4 s).
    out += ["click btnShop", "wait-scene Buyables 60", "wait %.2f" % rng.choice([rng.uniform(0.05, 1.0),
                                                                                rng.uniform(1.0, 4.5)])]
    page = 0
    for _ in range(rng.randint(1, 5)):
        r = rng.random()
        if r < 0.55:
            # The count of a reward runs a few frames after the advert; it ends before we go on.
            # An impatient player goes on while the advert or its count still runs.
            out += ["click btnGetWeener", "wait %.2f" % (rng.uniform(0.3, ad_wait) if impatient else ad_wait + 1.5)]
        elif r < 0.9:
            target = rng.choice([1, 2, 2, 1, 0])
            while page < target:
                out += ["click btnPageNext", "wait 0.6"]
                page += 1
            while page > target:
                out += ["click btnPagePrev", "wait 0.6"]
                page -= 1
            # The dearest ship counts down 90 steps, one a frame: 3 s at 30 frames a second.
            out += ["click btnItem_" + ITEMS[page], "wait %.2f" % rng.uniform(0.1 if impatient else 3.3, 4.0)]
        else:
            out.append("ads " + " ".join(runtime_faults(rng)))
    out += ["click btnBack", "wait-scene MainMenu 60", "wait %.2f" % rng.uniform(0.05, 0.5)]


# ---------------------------------------------------------------------------------------------
# The ledger, counted from the trace


class Ledger:
    """What the trace says happened to the weeners and the best results."""

    def __init__(self, balance=0, best=None):
        self.balance = balance          # the balance as last stored, by the trace
        self.best = dict(best or {"Score": 0, "Level": 0, "Meteors": 0})
        self.best_label_score = None    # the label of the best score (rounded up)
        self.catches = 0
        self.rewards = 0
        self.purchases = []             # (item, price)
        self.bought = set()             # items whose purchase began (stored as owned at once)
        self.games = 0
        self.game_overs = 0
        self.errors = []                # unexpected error lines
        self.problems = []              # ledger faults seen in the trace
        self.notes = []                 # expected oddities worth counting
        self.pending_buy = None         # (item, price) while a removal count runs
        self.pending_rewards = 0        # rewards earned whose count has not ended
        self.scene = None
        self.state = None
        self.shop_label = None
        self.item_label = {}
        self.over = None
        self.ended = False
        self.last_frame = -1
        self.menu_top = None            # the main menu's best-results label, last seen
        self.closing_count = False      # the shop said it finishes a count as it closes
        self.under_ad = None            # (format, t, frame) from a full-screen advert's opened report
        self.paused = False             # as the trace's app lines say
        self.adverts_watched = 0        # full-screen adverts seen from opened to closed

    def feed(self, ev):
        kind = ev.get("ev")
        self.last_frame = ev.get("f", self.last_frame)
        self.advert_time(kind, ev)
        if kind == "scene":
            if self.scene == "Buyables" and self.shop_label is not None and self.shop_label != self.balance \
                    and not (self.pending_buy or self.pending_rewards):
                self.problems.append("frame %s: the shop was left showing Weener %d, the ledger holds %d" %
                                     (ev.get("f"), self.shop_label, self.balance))
            if self.scene == "Buyables" and (self.pending_buy or self.pending_rewards):
                self.notes.append("left the shop during a count at frame %s" % ev.get("f"))
                self.problems.append("left the shop during a count at frame %s (pending %s, rewards %d)" %
                                     (ev.get("f"), self.pending_buy, self.pending_rewards))
                self.pending_buy = None
                self.pending_rewards = 0
            self.scene = ev.get("name")
            self.item_label = {}
            self.shop_label = None
        elif kind == "state":
            st = ev.get("state")
            if st == "Play" and self.state == "PrepareGame":
                self.games += 1
            if st == "GameOver":
                self.game_overs += 1
                self.over = {}
            self.state = st
        elif kind == "text":
            self.text(ev.get("object"), ev.get("text", ""), ev)
        elif kind == "log":
            line = ev.get("line", "")
            if ev.get("level") == "error" and not allowed_error(line):
                self.errors.append(line)
            if line == "You Earn now weeners":
                self.pending_rewards += 1
            if line.startswith("The shop closed during a count"):
                self.closing_count = True
        elif kind == "store":
            if ev.get("key") == "prefs_weeners":
                self.stored(ev)
        elif kind == "end":
            self.ended = True

    def advert_time(self, kind, ev):
        """No game time under a shown interstitial or rewarded advert, and the game paused."""
        if kind == "app":
            self.paused = bool(ev.get("paused"))
        full = kind == "ad" and ev.get("format") in ("interstitial", "rewarded")
        if full and ev.get("event") == "opened":
            if not self.paused:
                self.problems.append("frame %s: a %s advert opened on a running game" % (ev.get("f"), ev.get("format")))
            self.under_ad = (ev.get("format"), ev.get("t"), ev.get("f"))
            return
        if self.under_ad is None:
            return
        fmt, t, frame = self.under_ad
        if ev.get("t") != t or ev.get("f") != frame or kind == "state":
            self.problems.append("frame %s: game time went from %s to %s (frame %s) under a shown %s advert: %s" %
                                 (frame, t, ev.get("t"), ev.get("f"), fmt, kind))
            self.under_ad = None
        elif full and ev.get("event") == "closed" and ev.get("format") == fmt:
            self.adverts_watched += 1
            self.under_ad = None

    def text(self, obj, text, ev):
        if obj == "tmpWeeners" and self.scene == "Game":
            m = WEENER_RE.match(text)
            if m and int(m.group(1)) != self.balance:
                self.problems.append("frame %s: the play screen shows Weener %s, the ledger holds %d" %
                                     (ev.get("f"), m.group(1), self.balance))
        elif obj == "weener" and self.scene == "Buyables":
            m = WEENER_RE.match(text)
            if m:
                # A count takes its first step before the purchase shows, so the label is checked
                # where the balance is stored and where the shop is left.
                self.shop_label = int(m.group(1))
        elif obj and obj.startswith("tmpItem_") and self.scene == "Buyables":
            item = obj[len("tmpItem_"):]
            m = PRICE_RE.match(text)
            before = self.item_label.get(item)
            # A price that turns into the chosen mark (or, were the choice not stored, into
            # "Choose") is a purchase.
            if text in ("Active", "Choose") and isinstance(before, int):
                if self.pending_buy:
                    self.problems.append("frame %s: a purchase of %s began during another count" % (ev.get("f"), item))
                self.pending_buy = (item, before)
                self.bought.add(item)
            self.item_label[item] = int(m.group(1)) if m else text
        elif self.over is not None and obj in ("tmpGameOverScreenScore", "tmpLevel", "tmpMeteorsPassed"):
            rx = {"tmpGameOverScreenScore": SCORE_RE, "tmpLevel": LEVEL_RE, "tmpMeteorsPassed": METEORS_RE}[obj]
            m = rx.match(text)
            if m:
                self.over[obj] = int(m.group(1))
            if len(self.over) == 3:
                self.merge(self.over)
                self.over = None
        elif obj == "tmpTopScore":
            self.menu_top = text

    def merge(self, over):
        score = over["tmpGameOverScreenScore"]
        if self.best_label_score is None or score > self.best_label_score:
            self.best_label_score = score
        self.best["Level"] = max(self.best["Level"], over["tmpLevel"])
        self.best["Meteors"] = max(self.best["Meteors"], over["tmpMeteorsPassed"])

    def stored(self, ev):
        if self.scene == "Game":
            self.balance += 1
            self.catches += 1
        elif self.scene == "Buyables":
            if self.pending_buy and self.pending_rewards:
                self.problems.append("frame %s: a reward and a purchase counted at once" % ev.get("f"))
            if self.pending_buy:
                self.balance -= self.pending_buy[1]
                self.purchases.append(self.pending_buy)
                self.pending_buy = None
            elif self.pending_rewards:
                self.balance += REWARD
                self.rewards += 1
                self.pending_rewards -= 1
            else:
                self.problems.append("frame %s: the balance was stored in the shop without a count" % ev.get("f"))
            if self.closing_count:
                # The shop finished its count as it closed: the label stopped at a step.
                self.closing_count = False
            elif self.shop_label is not None and self.shop_label != self.balance:
                self.problems.append("frame %s: the shop stored after showing Weener %d, the ledger holds %d" %
                                     (ev.get("f"), self.shop_label, self.balance))
        else:
            self.problems.append("frame %s: the balance was stored in the scene %s" % (ev.get("f"), self.scene))

    def expected_score_ok(self, stored_score, start_score):
        """The stored score drops the fraction, the label rounds it up."""
        if self.best_label_score is None:
            return stored_score == start_score
        lo = max(start_score, self.best_label_score - 1)
        hi = max(start_score, self.best_label_score)
        return lo <= stored_score <= hi


def allowed_error(line):
    if line in ALLOWED_ERRORS:
        return True
    for head, tails in ALLOWED_ERROR_TAILS.items():
        if line.startswith(head) and line[len(head):] in tails:
            return True
    return False


def read_events(path):
    events = []
    with open(path, "r", errors="replace") as f:
        for raw in f:
            raw = raw.strip()
            if not raw:
                continue
            try:
                events.append(json.loads(raw))
            except ValueError:
                pass  # a line cut by a kill
    return events


def store_report(report_bin, data_dir):
    p = subprocess.run([report_bin, data_dir], capture_output=True, text=True, timeout=60, env=sanitizer_env())
    if p.returncode != 0:
        raise RuntimeError("store report failed: %s" % p.stderr.strip())
    return json.loads(p.stdout.strip().splitlines()[-1])


def top_of(report):
    return dict(report.get("top_scores") or {"Score": 0, "Level": 0, "Meteors": 0})


def run_program(ufocat, args, timeout):
    p = subprocess.run([ufocat] + args, capture_output=True, text=True, timeout=timeout, env=sanitizer_env(),
                       errors="replace")
    return p.returncode, p.stderr


def sanitizer_lines(stderr):
    return [l for l in stderr.splitlines() if any(m in l for m in SANITIZER_MARKS)]


# ---------------------------------------------------------------------------------------------
# soak


def soak_chain(args, chain, games_per_launch, launches, seed):
    rng = random.Random(seed)
    work = os.path.join(args.work, "soak-%03d" % chain)
    shutil.rmtree(work, ignore_errors=True)
    data = os.path.join(work, "data")
    os.makedirs(data)
    result = {"chain": chain, "games": 0, "game_overs": 0, "catches": 0, "rewards": 0, "purchases": 0,
              "failures": [], "launches": 0, "seconds": 0.0, "notes": 0, "adverts_watched": 0}
    balance, best = 0, {"Score": 0, "Level": 0, "Meteors": 0}
    volumes = {}
    for n in range(launches):
        script = os.path.join(work, "launch-%d.txt" % n)
        trace = os.path.join(work, "launch-%d.jsonl" % n)
        ads = advert_faults(rng)
        with open(script, "w") as f:
            f.write(make_script(rng, games_per_launch, args.autoplay_share, args.autoplay_max, ads,
                                impatient=args.impatient))
        cmd = ["--headless", "--data-dir", data, "--seed", str(rng.randint(1, 2**31)), "--script", script,
               "--trace", trace, "--ads", ads, "--frame-rate", str(rng.choice([30, 60]))]
        where = "launch %d of %s (%s)" % (n, work, " ".join(cmd))
        t0 = time.time()
        try:
            rc, stderr = run_program(args.ufocat, cmd, args.launch_timeout)
        except subprocess.TimeoutExpired:
            result["failures"].append(where + ": timed out")
            break
        result["seconds"] += time.time() - t0
        result["launches"] += 1
        with open(os.path.join(work, "launch-%d.stderr" % n), "w") as f:
            f.write(stderr)
        bad = sanitizer_lines(stderr)
        if bad:
            result["failures"].append(where + ": sanitizer: " + bad[0])
        if rc != 0:
            result["failures"].append(where + ": exit %d: %s" % (rc, stderr.strip().splitlines()[-1:]))
        ledger = Ledger(balance, best)
        for ev in read_events(trace):
            ledger.feed(ev)
        if not ledger.ended:
            result["failures"].append(where + ": the trace has no end")
        for e in sorted(set(ledger.errors)):
            result["failures"].append(where + ": unexpected error line: " + e)
        for p in ledger.problems[:5]:
            result["failures"].append(where + ": " + p)
        report = store_report(args.report, data)
        if report["bad"]:
            result["failures"].append(where + ": records that do not read back: %s" % report["bad"])
        if report["weeners"] != ledger.balance:
            result["failures"].append(where + ": stored balance %s, ledger %d (start %d + %d caught + %d x %d "
                                      "rewards - %d paid)" % (report["weeners"], ledger.balance, balance,
                                                             ledger.catches, ledger.rewards, REWARD,
                                                             sum(p for _, p in ledger.purchases)))
        top = top_of(report)
        if top["Level"] != ledger.best["Level"] or top["Meteors"] != ledger.best["Meteors"] or \
                not ledger.expected_score_ok(top["Score"], best["Score"]):
            result["failures"].append(where + ": stored best %s, games played give %s with score label %s" %
                                      (top, ledger.best, ledger.best_label_score))
        # The volumes: the last slider setting of each, as the settings screen keeps it (whole dB).
        with open(script) as f:
            for line in f:
                part = line.split()
                if len(part) == 3 and part[0] == "slider":
                    volumes["sfx_volume" if part[1] == "sliSfxVolume" else "sound_volume"] = float(part[2])
        for key, value in volumes.items():
            if report.get(key) is None or abs(report[key] - value) > 1.0:
                result["failures"].append(where + ": stored %s %s, the slider was last set to %.1f" %
                                          (key, report.get(key), value))
        missing = [i for i in ledger.bought if i not in report["owned"]]
        if missing:
            result["failures"].append(where + ": bought but not stored as owned: %s" % missing)
        result["games"] += ledger.games
        result["game_overs"] += ledger.game_overs
        result["catches"] += ledger.catches
        result["rewards"] += ledger.rewards
        result["purchases"] += len(ledger.purchases)
        result["notes"] += len(ledger.notes)
        result["adverts_watched"] += ledger.adverts_watched
        balance, best = report["weeners"] or 0, top
        if result["failures"]:
            break
    return result


def cmd_soak(args):
    launches_needed = max(1, -(-args.games // args.games_per_launch))
    chains = max(1, -(-launches_needed // args.launches_per_chain))
    base = args.seed if args.seed is not None else random.randrange(2**31)
    t0 = time.time()
    results = []
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        futs = []
        left = args.games
        for c in range(chains):
            n = min(args.launches_per_chain, -(-left // args.games_per_launch))
            left -= n * args.games_per_launch
            futs.append(pool.submit(soak_chain, args, c, args.games_per_launch, n, base * 1000 + c))
        for f in concurrent.futures.as_completed(futs):
            r = f.result()
            results.append(r)
            status = "ok" if not r["failures"] else "FAILED"
            print("chain %3d: %s, %d games, %d caught, %d rewards, %d purchases, %.0f s" %
                  (r["chain"], status, r["games"], r["catches"], r["rewards"], r["purchases"], r["seconds"]),
                  file=sys.stderr, flush=True)
            for line in r["failures"]:
                print("  " + line, file=sys.stderr, flush=True)
    total = {k: sum(r[k] for r in results) for k in ("games", "game_overs", "catches", "rewards", "purchases",
                                                     "launches", "notes", "adverts_watched")}
    failures = [l for r in results for l in r["failures"]]
    total.update({"run": "soak", "seed": base, "seconds": round(time.time() - t0, 1), "jobs": args.jobs,
                  "failures": len(failures)})
    if total["games"] < args.games:
        failures.append("only %d games of %d" % (total["games"], args.games))
        total["failures"] = len(failures)
    print(json.dumps(total), flush=True)
    return 1 if failures else 0


# ---------------------------------------------------------------------------------------------
# kill


def kill_round(args, rng, data, work, n, balance, best, owned):
    """One killed launch and its restart; returns (failures, balance, best, owned, facts)."""
    failures = []
    facts = {"in_flight": 0, "unpaid_purchase": 0, "lost_reward": 0, "killed_in_shop": 0}
    script = os.path.join(work, "kill-%d.txt" % n)
    trace = os.path.join(work, "kill-%d.jsonl" % n)
    ads = advert_faults(rng)
    with open(script, "w") as f:
        # More shop trips than the soak: the counts are where a kill can hurt.
        f.write(make_script(rng, 400, args.autoplay_share, args.autoplay_max, ads, shop_share=0.6))
    cmd = [args.ufocat, "--headless", "--data-dir", data, "--seed", str(rng.randint(1, 2**31)), "--script",
           script, "--trace", "-", "--ads", ads]
    where = "kill %d in %s" % (n, work)
    # A third of the kills come after a random number of trace lines, a third after a random
    # time, and a third among the steps of the shop's weener counts.
    mode = rng.choice(["lines", "time", "count"])
    by_lines = mode != "time"
    after_lines = rng.randint(20, 40000) if mode == "lines" else rng.randint(2, 80)
    marker = b'"object":"weener","text":"Weener ' if mode == "count" else b""
    after_seconds = rng.uniform(0.02, args.kill_max_seconds)
    with open(trace, "wb") as out:
        p = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=sanitizer_env())
        timer = None
        if not by_lines:
            timer = threading.Timer(after_seconds, lambda: p.send_signal(signal.SIGKILL))
            timer.start()
        count = 0
        killed = False
        for raw in p.stdout:
            out.write(raw)
            if marker in raw:
                count += 1
            if by_lines and count >= after_lines and not killed:
                p.send_signal(signal.SIGKILL)
                killed = True
        p.wait()
        if timer:
            timer.cancel()
    if p.returncode != -signal.SIGKILL:
        failures.append(where + ": the killed launch ended with %d before the kill" % p.returncode)
    ledger = Ledger(balance, best)
    for ev in read_events(trace):
        ledger.feed(ev)
    for e in sorted(set(ledger.errors)):
        failures.append(where + ": unexpected error line: " + e)
    # Leaving the shop mid-count is a separate finding; the scripts wait for counts to end.
    for prob in ledger.problems[:5]:
        failures.append(where + ": " + prob)
    report = store_report(args.report, data)
    if report["bad"]:
        failures.append(where + ": records that do not read back after the kill: %s" % report["bad"])
    stored = report["weeners"]
    if stored is None:
        # Nothing caught yet: the game reads an absent balance as 0.
        if report["weeners_present"]:
            failures.append(where + ": the stored balance does not read back after the kill")
        stored = 0
    # What may be stored: the ledger, plus what the last, untraced frame did (catches, or the
    # end of the count under way).
    ok = set()
    for k in range(0, 3):
        ok.add(ledger.balance + k)
        if ledger.pending_buy:
            ok.add(ledger.balance - ledger.pending_buy[1] + k)
        if ledger.pending_rewards:
            ok.add(ledger.balance + REWARD + k)
    if stored not in ok:
        failures.append(where + ": stored balance %s after the kill, the trace allows %s" % (stored, sorted(ok)))
    if stored != ledger.balance:
        facts["in_flight"] += 1
        print("%s: stored %s, traced %d (pending purchase %s, rewards %d): the last frame's work reached the "
              "store but not the trace" % (where, stored, ledger.balance, ledger.pending_buy, ledger.pending_rewards),
              file=sys.stderr, flush=True)
    if ledger.scene == "Buyables":
        facts["killed_in_shop"] += 1
    if ledger.pending_buy and stored == ledger.balance:
        facts["unpaid_purchase"] += 1
    if ledger.pending_rewards and stored == ledger.balance:
        facts["lost_reward"] += 1
    for item in ledger.bought | owned:
        if item not in report["owned"]:
            failures.append(where + ": %s was bought before the kill but is not stored as owned" % item)
    top = top_of(report)
    for field in ("Level", "Meteors"):
        if top[field] < ledger.best[field]:
            failures.append(where + ": stored best %s %d below the %d the trace shows" %
                            (field, top[field], ledger.best[field]))
    if ledger.best_label_score is not None and top["Score"] < ledger.best_label_score - 1:
        failures.append(where + ": stored best score %d below the label %d" % (top["Score"], ledger.best_label_score))

    # The restart: the game opens its main menu on the same store and keeps every value.
    restart = os.path.join(work, "restart-%d.txt" % n)
    rtrace = os.path.join(work, "restart-%d.jsonl" % n)
    with open(restart, "w") as f:
        f.write("wait-scene MainMenu 60\nwait 0.5\nquit\n")
    try:
        rc, stderr = run_program(args.ufocat, ["--headless", "--data-dir", data, "--script", restart,
                                               "--trace", rtrace], 120)
    except subprocess.TimeoutExpired:
        failures.append(where + ": the restart timed out")
        return failures, None, facts
    if rc != 0:
        failures.append(where + ": the restart ended with %d: %s" % (rc, stderr.strip().splitlines()[-1:]))
    bad = sanitizer_lines(stderr)
    if bad:
        failures.append(where + ": sanitizer on restart: " + bad[0])
    after = Ledger(stored, top)
    for ev in read_events(rtrace):
        after.feed(ev)
    for e in sorted(set(after.errors)):
        failures.append(where + ": unexpected error line on restart: " + e)
    if after.scene != "MainMenu" or not after.ended:
        failures.append(where + ": the restart did not reach the main menu")
    expect_top = "Score %d Level %d Meteors %d" % (top["Score"], top["Level"], top["Meteors"])
    if after.menu_top != expect_top:
        failures.append(where + ": the main menu shows '%s', the store holds '%s'" % (after.menu_top, expect_top))
    report2 = store_report(args.report, data)
    if (report2["weeners"] or 0) != stored or top_of(report2) != top or set(report2["owned"]) != set(report["owned"]):
        failures.append(where + ": the restart changed the store: %s -> %s" % (report, report2))
    return failures, (stored, top, set(report["owned"])), facts


def kill_chain(args, chain, kills, seed):
    rng = random.Random(seed)
    work = os.path.join(args.work, "kill-%03d" % chain)
    shutil.rmtree(work, ignore_errors=True)
    data = os.path.join(work, "data")
    os.makedirs(data)
    result = {"chain": chain, "kills": 0, "failures": [], "in_flight": 0, "unpaid_purchase": 0, "lost_reward": 0,
              "killed_in_shop": 0}
    balance, best, owned = 0, {"Score": 0, "Level": 0, "Meteors": 0}, set()
    n = 0
    while result["kills"] < kills:
        failures, state, facts = kill_round(args, rng, data, work, n, balance, best, owned)
        n += 1
        result["failures"] += failures
        result["kills"] += 1
        for k in facts:
            result[k] += facts[k]
        if failures:
            break
        balance, best, owned = state
    return result


def cmd_kill(args):
    base = args.seed if args.seed is not None else random.randrange(2**31)
    chains = min(args.jobs * 2, args.kills)
    per = [args.kills // chains + (1 if i < args.kills % chains else 0) for i in range(chains)]
    t0 = time.time()
    results = []
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        futs = [pool.submit(kill_chain, args, c, per[c], base * 1000 + c) for c in range(chains)]
        for f in concurrent.futures.as_completed(futs):
            r = f.result()
            results.append(r)
            print("chain %3d: %s, %d kills, %d killed in the shop, %d in flight" %
                  (r["chain"], "ok" if not r["failures"] else "FAILED", r["kills"], r["killed_in_shop"],
                   r["in_flight"]), file=sys.stderr, flush=True)
            for line in r["failures"]:
                print("  " + line, file=sys.stderr, flush=True)
    total = {k: sum(r[k] for r in results) for k in ("kills", "in_flight", "unpaid_purchase", "lost_reward",
                                                     "killed_in_shop")}
    failures = [l for r in results for l in r["failures"]]
    total.update({"run": "kill", "seed": base, "seconds": round(time.time() - t0, 1), "failures": len(failures)})
    if total["kills"] < args.kills:
        failures.append("only %d kills of %d" % (total["kills"], args.kills))
        total["failures"] = len(failures)
    print(json.dumps(total), flush=True)
    return 1 if failures else 0


# ---------------------------------------------------------------------------------------------
# memory


def vm_rss_kb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return None


def cmd_memory(args):
    rng = random.Random(args.seed if args.seed is not None else 1)
    work = os.path.join(args.work, "memory")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    data = os.path.join(work, "data")
    script = os.path.join(work, "memory.txt")
    with open(script, "w") as f:
        # More games than asked (some end in the pause menu without a game over), so the last
        # sample is taken with the program still running.
        f.write(make_script(rng, int(args.games * 1.1) + 5, args.autoplay_share, args.autoplay_max))
    cmd = [args.ufocat, "--headless", "--data-dir", data, "--seed", "7", "--script", script, "--trace", "-",
           "--ads", "latency=100 length=300"]
    t0 = time.time()
    p = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=sanitizer_env())
    samples = {}
    overs = 0
    for raw in p.stdout:
        if b'"state":"GameOver"' in raw:
            overs += 1
            if overs in (args.early, args.games) or overs % 50 == 0:
                samples[overs] = vm_rss_kb(p.pid)
                print("game over %d: VmRSS %d kB" % (overs, samples[overs]), file=sys.stderr, flush=True)
    p.wait()
    early, late = samples.get(args.early), samples.get(args.games)
    out = {"run": "memory", "games": overs, "rss_early_kb": early, "rss_late_kb": late, "early": args.early,
           "late": args.games, "seconds": round(time.time() - t0, 1), "exit": p.returncode}
    ok = early and late and p.returncode == 0 and late <= early * (1.0 + args.limit)
    out["growth"] = round(late / early - 1.0, 4) if early and late else None
    out["failures"] = 0 if ok else 1
    print(json.dumps(out), flush=True)
    return 0 if ok else 1


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("run", choices=["soak", "kill", "memory"])
    ap.add_argument("--ufocat", required=True)
    ap.add_argument("--report", help="proof_store_report")
    ap.add_argument("--games", type=int, default=2000)
    ap.add_argument("--games-per-launch", type=int, default=40)
    ap.add_argument("--launches-per-chain", type=int, default=2)
    ap.add_argument("--kills", type=int, default=200)
    ap.add_argument("--kill-max-seconds", type=float, default=2.0)
    ap.add_argument("--early", type=int, default=10)
    ap.add_argument("--limit", type=float, default=0.05)
    ap.add_argument("--jobs", type=int, default=2)
    ap.add_argument("--seed", type=int)
    ap.add_argument("--autoplay-share", type=float, default=0.5)
    ap.add_argument("--autoplay-max", type=float, default=5.0)
    ap.add_argument("--launch-timeout", type=float, default=1200)
    ap.add_argument("--impatient", action="store_true",
                    help="soak: leave the shop and buy while adverts and counts still run")
    ap.add_argument("--work")
    args = ap.parse_args()
    if args.run in ("soak", "kill") and not args.report:
        ap.error("--report is needed")
    if not args.work:
        args.work = tempfile.mkdtemp(prefix="ufocat-proof-")
    os.makedirs(args.work, exist_ok=True)
    print("work folder: " + args.work, file=sys.stderr, flush=True)
    return {"soak": cmd_soak, "kill": cmd_kill, "memory": cmd_memory}[args.run](args)


if __name__ == "__main__":
    sys.exit(main())
