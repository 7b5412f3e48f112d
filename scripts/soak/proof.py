#!/usr/bin/env python3
"""Runs ufocat headless under load and faults and checks that no weener is lost.

  proof.py soak   --ufocat BIN --report BIN [--games 2000] [--jobs 2] [--seed S] [--work DIR] [--impatient]
  proof.py kill   --ufocat BIN --report BIN [--kills 200]  [--jobs 4] [--seed S] [--work DIR]
  proof.py memory --ufocat BIN [--games 500] [--early 10] [--limit 0.05] [--work DIR]
  proof.py faults --ufocat BIN --report BIN [--cases disk-full,journal,lock,salvage,overflow] [--rounds 1]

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

faults: each case on a data folder of its own. disk-full: a launch on a full disk (a small tmpfs
where mounting is allowed, else a file-size limit of 0), with room again after a few catches; the
store must end with the balance the game showed, one line for the fault and nothing moved aside.
journal: the same with a folder where the store's journal goes. lock: a second launch on the
folder while the first plays is refused with exit 3 and the first keeps every catch. salvage: the
store's index page damaged; the next launch keeps every value and the damaged copy beside it.
overflow: a balance one below the top, catches and a 250 reward; it stays at the top.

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
    env["SDL_AUDIODRIVER"] = "dummy"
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
# faults of the disk, the file system and the player


INT_MAX = 2**31 - 1
STORE = "prefs.sqlite3"
MENU_SCRIPT = "wait-scene MainMenu 60\nwait 0.5\nquit\n"
# The store's own lines, by the fault that may give them.
STORE_LINES = {
    "disk-full": ("cannot be written", "Could not store", "cannot be made"),
    "journal": ("cannot be written",),
    "salvage": ("could not be read",),
}
FAULT_CASES = ["disk-full", "journal", "lock", "salvage", "overflow"]
# The game-over screen keeps replays in the data folder too: a full disk costs them one line of
# their own in a launch, besides the store's.
REPLAY_LINE = "The replay of this game could not be kept in "


class Watch:
    """Reads a launch's trace as it comes: the weeners labels, the best-results label, the error
    lines and the end; calls `on_event(ev)` for each event."""

    def __init__(self):
        self.balance = None     # the last weeners label, in the play scene or the shop
        self.catches = 0        # catches shown on the play screen
        self.menu_top = None
        self.first_menu_top = None  # as the launch read the best results
        self.errors = []
        self.states = []
        self.ended = False
        self.negative = []
        self.rewards = 0

    def feed(self, ev):
        kind = ev.get("ev")
        if kind == "text":
            obj, text = ev.get("object"), ev.get("text", "")
            m = re.match(r"^Weeners? (-?\d+)$", text)
            if m and obj in ("tmpWeeners", "weener"):
                value = int(m.group(1))
                if value < 0:
                    self.negative.append(text)
                if obj == "tmpWeeners" and text.startswith("Weener "):
                    self.catches += 1  # the play screen's label after a catch
                self.balance = value
            elif obj == "tmpTopScore":
                self.menu_top = text
                if self.first_menu_top is None and text.startswith("Score ") and text[6:7].isdigit():
                    self.first_menu_top = text
        elif kind == "state":
            self.states.append(ev.get("state"))
        elif kind == "log" and ev.get("level") == "error":
            self.errors.append(ev.get("line", ""))
        elif kind == "log" and ev.get("line") == "You Earn now weeners":
            self.rewards += 1
        elif kind == "end":
            self.ended = True


def launch_watched(args, data, script_text, work, name, on_event=None, preexec=None, ads="", small_pipe=False):
    """One launch with its trace on a pipe (no file of the launch may grow on a full disk);
    returns (exit code, stderr, Watch). With `small_pipe` the launch cannot run more than a few
    kB of trace ahead of the reader, so it is still running while `on_event` works."""
    script = os.path.join(work, name + ".txt")
    with open(script, "w") as f:
        f.write(script_text)
    cmd = [args.ufocat, "--headless", "--data-dir", data, "--seed", "5", "--script", script, "--trace", "-"]
    if ads:
        cmd += ["--ads", ads]
    err_path = os.path.join(work, name + ".stderr")
    watch = Watch()
    with open(err_path, "w") as err, open(os.path.join(work, name + ".jsonl"), "wb") as out:
        stdout = subprocess.PIPE
        if small_pipe:
            import fcntl
            read_end, stdout = os.pipe()
            fcntl.fcntl(stdout, getattr(fcntl, "F_SETPIPE_SZ", 1031), 4096)
        p = subprocess.Popen(cmd, stdout=stdout, stderr=err, env=sanitizer_env(), preexec_fn=preexec)
        if small_pipe:
            os.close(stdout)
            p.stdout = os.fdopen(read_end, "rb", buffering=4096)
        for raw in p.stdout:
            out.write(raw)
            try:
                ev = json.loads(raw)
            except ValueError:
                continue
            watch.feed(ev)
            if on_event:
                on_event(ev, watch, p)
        p.stdout.close()
        p.wait(timeout=args.launch_timeout)
    with open(err_path, errors="replace") as f:
        stderr = f.read()
    return p.returncode, stderr, watch


def games_script(args, rng, games):
    """Games with the bot, menu trips and no shop: every weener comes from a catch."""
    return make_script(rng, games, 1.0, args.autoplay_max, "", shop_share=0.0)


def played_before(args, rng, data, work, where, failures):
    """A first launch of a game on the folder, without a fault; returns the store's report."""
    rc, err, first = launch_watched(args, data, games_script(args, rng, 1), work, "before")
    check_launch(where + ", before", rc, err, first, failures)
    return store_report(args.report, data)


def check_launch(where, rc, stderr, watch, failures, allowed=()):
    if rc != 0:
        failures.append("%s: exit %d: %s" % (where, rc, stderr.strip().splitlines()[-1:]))
    bad = sanitizer_lines(stderr)
    if bad:
        failures.append("%s: sanitizer: %s" % (where, bad[0]))
    for line in watch.errors:
        if not allowed_error(line) and not any(a in line for a in allowed):
            failures.append("%s: unexpected error line: %s" % (where, line))
    if watch.negative:
        failures.append("%s: a negative balance was shown: %s" % (where, watch.negative[0]))
    if not watch.ended:
        failures.append("%s: the trace has no end" % where)


def moved_aside(data):
    return sorted(n for n in os.listdir(data) if n.startswith(STORE + ".corrupt-") and not n.endswith("-wal"))


def top_text(report):
    top = top_of(report)
    return "Score %d Level %d Meteors %d" % (top["Score"], top["Level"], top["Meteors"])


class DiskFull:
    """A full disk under the data folder: a small tmpfs filled up where the machine lets us mount
    one, else a file-size limit of 0 on the launch. Lifted while the launch runs."""

    def __init__(self, work):
        self.disk = os.path.join(work, "disk")
        os.makedirs(self.disk, exist_ok=True)
        self.mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=1m", "tmpfs", self.disk],
                                      capture_output=True).returncode == 0
        self.data = os.path.join(self.disk, "data")
        self.filler = os.path.join(self.disk, "filler")
        self.pid = None

    def how(self):
        return "a full 1 MB tmpfs" if self.mounted else "a file-size limit of 0"

    def fill(self):
        if not self.mounted:
            return
        with open(self.filler, "wb") as f:
            try:
                while True:
                    f.write(b"f" * 65536)
                    f.flush()
            except OSError:
                pass

    def preexec(self):
        if self.mounted:
            return None
        import resource

        def limit():
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            hard = resource.getrlimit(resource.RLIMIT_FSIZE)[1]
            resource.setrlimit(resource.RLIMIT_FSIZE, (0, hard))
        return limit

    def lift(self, p):
        if self.mounted:
            if os.path.exists(self.filler):
                os.remove(self.filler)
        else:
            import resource
            hard = resource.prlimit(p.pid, resource.RLIMIT_FSIZE)[1]
            resource.prlimit(p.pid, resource.RLIMIT_FSIZE, (hard, hard))

    def close(self):
        if self.mounted:
            subprocess.run(["umount", "-l", self.disk], capture_output=True)


def lift_after(catches, lift):
    """An on_event that lifts a fault once `catches` weeners were caught under it, or the second
    game starts without them."""
    state = {"done": False}

    def on_event(ev, watch, p):
        if not state["done"] and (watch.catches >= catches or watch.states.count("Play") >= 2):
            state["done"] = True
            lift(p)
    return on_event, state


def fault_disk_full(args, rng, work):
    failures, facts = [], {}
    disk = DiskFull(work)
    try:
        where = "disk-full in %s (%s)" % (work, disk.how())
        data = disk.data
        before = played_before(args, rng, data, work, where, failures)
        disk.fill()
        on_event, lifted = lift_after(2, disk.lift)
        rc, err, full = launch_watched(args, data, games_script(args, rng, 3), work, "full", on_event, disk.preexec())
        check_launch(where, rc, err, full, failures, STORE_LINES["disk-full"] + (REPLAY_LINE,))
        store_lines = [l for l in full.errors if not allowed_error(l) and not l.startswith(REPLAY_LINE)]
        replay_lines = [l for l in full.errors if l.startswith(REPLAY_LINE)]
        if len(replay_lines) > 1:
            failures.append(where + ": %d lines for the replays that could not be kept" % len(replay_lines))
        if not store_lines:
            failures.append(where + ": no line said the store could not be written")
        if len(store_lines) > 1:
            failures.append(where + ": %d error lines for one fault: %s" % (len(store_lines), store_lines))
        after = store_report(args.report, data)
        # With room again every change gets through; without, none of them.
        expect = full.balance if lifted["done"] else before["weeners"]
        if (after["weeners"] or 0) != expect:
            failures.append(where + ": stored balance %s, the game last showed %s (before the fault %s)" %
                            (after["weeners"], expect, before["weeners"]))
        if after["bad"]:
            failures.append(where + ": records that do not read back: %s" % after["bad"])
        if moved_aside(data):
            failures.append(where + ": a sound store was moved aside: %s" % moved_aside(data))
        facts = {"caught_under_fault": full.catches, "lifted": lifted["done"]}
    finally:
        disk.close()
    return failures, facts


def fault_journal(args, rng, work):
    failures = []
    data = os.path.join(work, "data")
    where = "journal in %s" % work
    before = played_before(args, rng, data, work, where, failures)
    wal = os.path.join(data, STORE + "-wal")
    os.mkdir(wal)
    on_event, lifted = lift_after(2, lambda p: os.path.isdir(wal) and os.rmdir(wal))
    rc, err, run = launch_watched(args, data, games_script(args, rng, 3), work, "journal", on_event)
    check_launch(where, rc, err, run, failures, STORE_LINES["journal"])
    if os.path.isdir(wal):
        os.rmdir(wal)
    if run.first_menu_top != top_text(before):
        failures.append(where + ": the menu showed '%s' with the journal unusable, the store holds '%s'" %
                        (run.first_menu_top, top_text(before)))
    if not any("cannot be written" in l for l in run.errors):
        failures.append(where + ": no line said the store could not be written")
    after = store_report(args.report, data)
    if (after["weeners"] or 0) != run.balance:
        failures.append(where + ": stored balance %s, the game last showed %s" % (after["weeners"], run.balance))
    if moved_aside(data):
        failures.append(where + ": a sound store was moved aside: %s" % moved_aside(data))
    return failures, {"caught_under_fault": run.catches, "lifted": lifted["done"]}


def fault_lock(args, rng, work):
    failures = []
    data = os.path.join(work, "data")
    where = "lock in %s" % work
    second = {}

    def on_event(ev, watch, p):
        if not second and ev.get("ev") == "state" and ev.get("state") == "Play":
            script = os.path.join(work, "second.txt")
            with open(script, "w") as f:
                f.write(MENU_SCRIPT)
            trace = os.path.join(work, "second.jsonl")
            r = subprocess.run([args.ufocat, "--headless", "--data-dir", data, "--script", script, "--trace", trace],
                               capture_output=True, text=True, timeout=120, env=sanitizer_env(), errors="replace")
            second.update(rc=r.returncode, stderr=r.stderr, traced=os.path.exists(trace))
    rc, err, run = launch_watched(args, data, games_script(args, rng, 3), work, "first", on_event, small_pipe=True)
    check_launch(where, rc, err, run, failures)
    if not second:
        failures.append(where + ": the first launch never reached Play")
    elif second["rc"] != 3 or "is in use by another copy of the game" not in second["stderr"]:
        failures.append(where + ": the second launch ended with %s: %s" % (second["rc"], second["stderr"].strip()[-200:]))
    elif second["traced"]:
        failures.append(where + ": the refused launch wrote a trace")
    after = store_report(args.report, data)
    if (after["weeners"] or 0) != (run.balance or 0):
        failures.append(where + ": stored balance %s, the first launch last showed %s" % (after["weeners"], run.balance))
    return failures, {"refused": second.get("rc") == 3}


def page_of_index(db_path):
    import sqlite3
    con = sqlite3.connect("file:%s?mode=ro" % db_path, uri=True)
    try:
        return con.execute("SELECT rootpage FROM sqlite_schema WHERE type = 'index' AND tbl_name = 'prefs'").fetchone()[0]
    finally:
        con.close()


def fault_salvage(args, rng, work):
    failures = []
    data = os.path.join(work, "data")
    where = "salvage in %s" % work
    before = played_before(args, rng, data, work, where, failures)
    db = os.path.join(data, STORE)
    page = page_of_index(db)
    with open(db, "rb") as f:
        damaged = bytearray(f.read())
    size = int.from_bytes(damaged[16:18], "big")
    damaged[(page - 1) * size:page * size] = b"\x5a" * size
    with open(db, "wb") as f:
        f.write(damaged)
    rc, err, run = launch_watched(args, data, MENU_SCRIPT, work, "salvage")
    check_launch(where, rc, err, run, failures, STORE_LINES["salvage"])
    told = [l for l in run.errors if "could not be read" in l]
    if len(told) != 1 or "saved from it into a fresh store" not in told[0]:
        failures.append(where + ": the line about the damaged store: %s" % run.errors)
    aside = moved_aside(data)
    if len(aside) != 1:
        failures.append(where + ": %d damaged copies beside the store" % len(aside))
    else:
        with open(os.path.join(data, aside[0]), "rb") as f:
            if f.read() != bytes(damaged):
                failures.append(where + ": the damaged copy is not the damaged file")
    if run.first_menu_top != top_text(before):
        failures.append(where + ": the menu showed '%s', the store held '%s'" % (run.first_menu_top, top_text(before)))
    after = store_report(args.report, data)
    for key in ("weeners", "top_scores", "owned", "chosen"):
        if after.get(key) != before.get(key):
            failures.append(where + ": %s was %s before the damage and %s after" % (key, before.get(key), after.get(key)))
    return failures, {"index_page": page}


def fault_overflow(args, rng, work):
    failures = []
    data = os.path.join(work, "data")
    where = "overflow in %s" % work
    os.makedirs(data, exist_ok=True)
    p = subprocess.run([args.report, data, "--set-weeners", str(INT_MAX - 1)], capture_output=True, text=True,
                       timeout=60, env=sanitizer_env())
    if p.returncode != 0:
        return [where + ": the balance could not be set: " + p.stderr.strip()], {}
    # A game of catches, then the shop's reward of 250 at the top.
    script = ("wait-scene MainMenu 60\nwait 0.2\nclick btn%s\nwait-scene Game 60\nwait-state Play 120\n"
              "autoplay on\nwait %.1f\nautoplay off\nwait-state GameOver 600\nwait 3\nclick btnMainMenu\n"
              "wait-scene MainMenu 60\nwait 0.2\nclick btnShop\nwait-scene Buyables 60\nwait 1\n"
              "click btnGetWeener\nwait 8\nclick btnBack\nwait-scene MainMenu 60\nwait 0.5\nquit\n" %
              (rng.choice(MODES), rng.uniform(15, 25)))
    rc, err, run = launch_watched(args, data, script, work, "overflow", ads="fill=1 player=watch latency=100 length=300")
    check_launch(where, rc, err, run, failures)
    after = store_report(args.report, data)
    if not run.rewards:
        failures.append(where + ": the shop gave no reward to count at the top")
    if after["weeners"] != INT_MAX:
        failures.append(where + ": stored balance %s after catches and a reward from %d" % (after["weeners"], INT_MAX - 1))
    if run.balance != INT_MAX:
        failures.append(where + ": the game last showed %s" % run.balance)
    return failures, {"catches": run.catches, "rewards": run.rewards}


FAULTS = {"disk-full": fault_disk_full, "journal": fault_journal, "lock": fault_lock, "salvage": fault_salvage,
          "overflow": fault_overflow}


def cmd_faults(args):
    cases = [c.strip() for c in args.cases.split(",") if c.strip()]
    unknown = [c for c in cases if c not in FAULTS]
    if unknown:
        print("unknown fault cases: %s (known: %s)" % (unknown, ", ".join(FAULT_CASES)), file=sys.stderr)
        return 2
    base = args.seed if args.seed is not None else random.randrange(2**31)
    t0 = time.time()
    jobs = [(case, r) for r in range(args.rounds) for case in cases]

    def run(job):
        case, r = job
        work = os.path.join(args.work, "%s-%02d" % (case, r))
        shutil.rmtree(work, ignore_errors=True)
        os.makedirs(work, exist_ok=True)
        rng = random.Random(base * 1000 + r * 10 + cases.index(case))
        try:
            failures, facts = FAULTS[case](args, rng, work)
        except Exception as e:  # a broken run is a failure of its own, not the end of the others
            failures, facts = ["%s in %s: %s: %s" % (case, work, type(e).__name__, e)], {}
        return case, r, failures, facts

    results = []
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for case, r, failures, facts in pool.map(run, jobs):
            results.append((case, failures))
            print("%-9s round %d: %s %s" % (case, r, "ok" if not failures else "FAILED", json.dumps(facts)),
                  file=sys.stderr, flush=True)
            for line in failures:
                print("  " + line, file=sys.stderr, flush=True)
    failed = [l for _, f in results for l in f]
    print(json.dumps({"run": "faults", "seed": base, "cases": cases, "rounds": args.rounds,
                      "seconds": round(time.time() - t0, 1), "failures": len(failed)}), flush=True)
    return 1 if failed else 0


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
    ap.add_argument("run", choices=["soak", "kill", "memory", "faults"])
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
    ap.add_argument("--cases", default=",".join(FAULT_CASES), help="faults: which cases, comma-separated")
    ap.add_argument("--rounds", type=int, default=1, help="faults: rounds of every case")
    ap.add_argument("--impatient", action="store_true",
                    help="soak: leave the shop and buy while adverts and counts still run")
    ap.add_argument("--work")
    args = ap.parse_args()
    if args.run in ("soak", "kill", "faults") and not args.report:
        ap.error("--report is needed")
    if not args.work:
        args.work = tempfile.mkdtemp(prefix="ufocat-proof-")
    os.makedirs(args.work, exist_ok=True)
    print("work folder: " + args.work, file=sys.stderr, flush=True)
    return {"soak": cmd_soak, "kill": cmd_kill, "memory": cmd_memory, "faults": cmd_faults}[args.run](args)


if __name__ == "__main__":
    sys.exit(main())
