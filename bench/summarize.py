#!/usr/bin/env python3
"""Turns the raw measurements of bench/run.sh into its table and results.json.

One figure per line: NAME VALUE LIMIT RATIO TARGET ok|miss (times in ms, memory in MiB).
A figure whose measurement is missing (a benchmark that failed or was filtered out) is
printed with "-" and counts as a miss, so a broken benchmark never passes by silence.
"""
import argparse
import gzip
import json
import os
import re
import statistics
import sys

FRAME_BUDGET_MS = 1000.0 / 60
FRAME_RATIO = 1.5          # a view's frame against raw GL drawing the same fill
FRAME_ABSOLUTE_MS = 8.0    # a view's 99th-percentile frame at 1080 x 1920
PAINT_RATIO = 1.3          # a stroke through the canvas node against one raw GL draw
SPRITES_VS_RAW = 1.15
SAME_DRAWS_RATIO = 1.15     # the engine against raw GL issuing the same draws
SPRITES_VS_SDL = 0.9
STARTUP_MS = 250.0
STARTUP_VS_BARE = 2.0      # the loading screen's first frame against a bare SDL + GL process's
MAKEOVER_OVER_BARE_MIB = 100.0  # the makeover's peak RSS above a bare SDL + GL process's
SOAK_OVER_MAKEOVER = 1.1         # a long soak's peak RSS against the makeover's
GRAPHICS_MIB = 100.0             # cached pictures and canvases of a view
TWO_THREAD_BUDGET_MS = {"720x1280": FRAME_BUDGET_MS, "1080x1920": 33.0}
PHOTO_MS = 30.0
WEB_FPS_RATIO = 0.7         # the browser's frames per second against the native build's
WEB_WASM_MB = 3.0
WEB_WASM_GZIP_MB = 1.2
WEB_FIRST_FRAME_MS = 5000.0  # page start to the first drawn frame, data package included
SNAPSHOT_MS = 1.0          # what recording a stroke for undo adds to its end, at 720 x 1280
SAVE_FRAME_MS = 33.0       # no frame over this while the makeover is saved, at 1080 x 1920
HISTORY_MIB = 48.0         # the whole undo history with every nail full, at 1080 x 1920
GALLERY_FIRST_ROW_MS = 150.0
GALLERY_FRAME_MS = 33.0
SCREEN_OPEN_MS = 100.0    # the touch that asks for a screen to the first frame showing it
IDLE_RATIO = 0.1           # an idle second of the hand view against a drawn one, in CPU time


def load(path):
    try:
        with open(path) as f:
            return json.load(f)
    except (OSError, ValueError):
        return {}


def clean_name(name):
    # "BM_Frame/hand/720x1280/iterations:480/manual_time" -> "BM_Frame/hand/720x1280"
    parts = [p for p in name.split("/") if not re.match(r"^(iterations|repeats|manual_time|real_time|process_time|threads)", p)]
    name = "/".join(parts)
    return re.sub(r"/(\d+)/(\d+)$", r"/\1x\2", name)


def to_ms(value, unit):
    return value * {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}.get(unit, 1.0)


def benchmarks(gbench):
    """name -> entry, preferring the median aggregate when repetitions were run."""
    found = {}
    for entry in gbench.get("benchmarks", []):
        if entry.get("error_occurred"):
            continue
        name = clean_name(entry.get("run_name", entry["name"]))
        if entry.get("run_type") == "aggregate":
            if entry.get("aggregate_name") != "median":
                continue
            found[name] = entry
        elif name not in found or found[name].get("run_type") != "aggregate":
            found[name] = entry
    return found


class Table:
    def __init__(self):
        self.figures = []

    def add(self, name, value, limit, target, unit="ms", extra=None):
        """target is (text, test) with test(value, limit, ratio) -> bool."""
        text, test = target
        ratio = None
        if value is not None and limit is not None and limit > 0:
            ratio = value / limit
        ok = value is not None and limit is not None and test(value, limit, ratio)
        figure = {"name": name, "value": value, "limit": limit, "ratio": ratio, "target": text,
                  "unit": unit, "ok": ok}
        if extra:
            figure.update(extra)
        self.figures.append(figure)

    def print(self):
        def fmt(v, digits=2):
            return "-" if v is None else f"{v:.{digits}f}"
        rows = [(f["name"], fmt(f["value"]), fmt(f["limit"]), fmt(f["ratio"]), f["target"],
                 "ok" if f["ok"] else "miss") for f in self.figures]
        widths = [max(len(r[i]) for r in rows) for i in range(6)] if rows else [0] * 6
        print(" ".join(h.ljust(w) for h, w in zip(("NAME", "VALUE", "LIMIT", "RATIO", "TARGET", "ok|miss"), widths)))
        for r in rows:
            print(" ".join(c.ljust(w) for c, w in zip(r, widths)))


def ratio_at_most(r):
    return (f"<={r:g}x", lambda v, l, ratio: ratio is not None and ratio <= r)


def below(limit_text):
    return (f"<{limit_text}", lambda v, l, ratio: v < l)


def counter(entry, key):
    if entry is None or key not in entry:
        return None
    return float(entry[key])


FRAME_VIEWS = ("home", "hand", "closeup", "decorate", "show", "gallery")
FRAME_SIZES = ("720x1280", "1080x1920")


def frame_figures(table, found):
    names = [f"BM_Frame/{v}/{s}" for s in FRAME_SIZES for v in FRAME_VIEWS]
    for name in names:
        entry = found.get(name)
        view, size = name.split("/")[1], name.split("/")[2]
        extra = {"layers": counter(entry, "layers"), "drawn_layers": counter(entry, "drawn_layers"),
                 "draws": counter(entry, "draws")}
        table.add(f"{name}/p50", counter(entry, "p50_ms"), counter(entry, "limit_p50_ms"),
                  ratio_at_most(FRAME_RATIO), extra=extra)
        table.add(f"{name}/p99", counter(entry, "p99_ms"), counter(entry, "limit_p99_ms"),
                  ratio_at_most(FRAME_RATIO), extra=extra)
        if size == "1080x1920":
            table.add(f"{name}/p99_budget", counter(entry, "p99_ms"), FRAME_ABSOLUTE_MS,
                      below(f"{FRAME_ABSOLUTE_MS:g}ms"))
        # The limit itself against a 60 Hz frame: whether this machine can draw the fill at all.
        table.add(f"BM_FrameLimit/{size}/{view}/p99", counter(entry, "limit_p99_ms"), FRAME_BUDGET_MS,
                  below(f"{FRAME_BUDGET_MS:.1f}ms"), extra={"layers": counter(entry, "layers")})
        if view == "hand":
            table.add(f"{name}/allocs_per_frame", counter(entry, "allocs_worst"), 0,
                      ("==0", lambda v, l, r: v == 0), unit="count",
                      extra={"mean": counter(entry, "allocs_per_frame")})


def two_thread_figures(table, found, two):
    """The frame figures with two rasterizer threads, each beside its full-thread figure."""
    for size in FRAME_SIZES:
        for view in FRAME_VIEWS:
            name = f"BM_Frame/{view}/{size}"
            entry, full = two.get(name), found.get(name)
            table.add(f"{name}/2threads/p99", counter(entry, "p99_ms"), counter(entry, "limit_p99_ms"),
                      ratio_at_most(FRAME_RATIO), extra={"all_threads_p99": counter(full, "p99_ms")})
            budget = TWO_THREAD_BUDGET_MS[size]
            table.add(f"{name}/2threads/p99_budget", counter(entry, "p99_ms"), budget, below(f"{budget:.1f}ms"))


def graphics_memory_figures(table, found):
    for size in FRAME_SIZES:
        entry = found.get(f"BM_Frame/decorate/{size}")
        textures, canvases = counter(entry, "texture_cache_mib"), counter(entry, "canvas_mib")
        total = None if textures is None or canvases is None else textures + canvases
        table.add(f"Memory/pictures_and_canvases/decorate/{size}", total, GRAPHICS_MIB,
                  below(f"{GRAPHICS_MIB:g}MiB"), unit="MiB",
                  extra={"texture_cache_mib": textures, "canvas_mib": canvases})


def time_of(entry):
    if entry is None:
        return None
    return to_ms(float(entry["real_time"]), entry.get("time_unit", "ns"))


def paint_figures(table, found):
    table.add("BM_PaintStroke", time_of(found.get("BM_PaintStroke")), time_of(found.get("BM_PaintStrokeRawGL")),
              ratio_at_most(PAINT_RATIO))
    # The same 64 draws, one per dab, in raw GL: what the engine adds over the driver's own cost
    # of drawing each dab on its own.
    table.add("BM_PaintStroke/vs_RawGLPerDab", time_of(found.get("BM_PaintStroke")),
              time_of(found.get("BM_PaintStrokeRawGLPerDab")), ratio_at_most(SAME_DRAWS_RATIO))
    for size in ("720x1280", "1080x1920"):
        ours = found.get(f"BM_PaintStroke/closeup/{size}")
        raw = found.get(f"BM_PaintStrokeRawGL/closeup/{size}")
        # The limit is the raw stroke drawn alternately with the game's, in the same run of
        # iterations; the raw benchmark on its own ran at another time, under another load.
        table.add(f"BM_PaintStroke/closeup/{size}", counter(ours, "p50_ms"), counter(ours, "raw_p50_ms"),
                  ratio_at_most(PAINT_RATIO),
                  extra={"dabs": counter(ours, "dabs"), "raw_alone_p50": counter(raw, "p50_ms")})


def photo_figures(table, found):
    entry = found.get("BM_PhotoSave/1080x1920")
    table.add("BM_PhotoSave/1080x1920/p50", counter(entry, "p50_ms"), PHOTO_MS, below(f"{PHOTO_MS:g}ms"),
              extra={"p99": counter(entry, "p99_ms"), "draw_ms": counter(entry, "draw_ms")})


def keep_figures(table, found):
    entry = found.get("BM_StrokeSnapshot/720x1280")
    table.add("BM_StrokeSnapshot/720x1280/added_p50", counter(entry, "added_p50_ms"), SNAPSHOT_MS,
              ("<=1ms", lambda v, l, r: v <= l),
              extra={"with_ms": counter(entry, "with_p50_ms"), "without_ms": counter(entry, "without_p50_ms")})
    # An undo or redo shows with the next frame: the press's own work leaves that frame its time.
    entry = found.get("BM_UndoRedo/720x1280")
    table.add("BM_UndoRedo/720x1280/press_p99", counter(entry, "press_p99_ms"), FRAME_BUDGET_MS - FRAME_ABSOLUTE_MS,
              below(f"{FRAME_BUDGET_MS - FRAME_ABSOLUTE_MS:.1f}ms"),
              extra={"press_p50": counter(entry, "press_p50_ms"), "frame_p50": counter(entry, "frame_p50_ms")})
    entry = found.get("BM_SaveFrames/1080x1920")
    table.add("BM_SaveFrames/1080x1920/worst", counter(entry, "worst_frame_ms"), SAVE_FRAME_MS,
              below(f"{SAVE_FRAME_MS:g}ms"), extra={"p50": counter(entry, "p50_ms"),
                                                     "plain_worst": counter(entry, "plain_worst_ms")})
    # The save's own part of its frame (reading the canvases back); the rest is the worker's.
    table.add("BM_SaveFrames/1080x1920/main_thread_p50", counter(entry, "main_thread_p50_ms"),
              SAVE_FRAME_MS - FRAME_ABSOLUTE_MS, below(f"{SAVE_FRAME_MS - FRAME_ABSOLUTE_MS:g}ms"))
    entry = found.get("BM_HistoryMemory/1080x1920")
    table.add("BM_HistoryMemory/1080x1920", counter(entry, "mib"), HISTORY_MIB, ("<=48MiB", lambda v, l, r: v <= l),
              unit="MiB", extra={"hand_steps": counter(entry, "hand_steps")})


def gallery_figures(table, found):
    for kind in ("cold", "warm"):
        entry = found.get(f"BM_GalleryOpen/{kind}/1080x1920")
        extra = {"worst": counter(entry, "first_row_worst_ms"), "frames": counter(entry, "frames")}
        table.add(f"BM_GalleryOpen/{kind}/1080x1920/first_row", counter(entry, "first_row_ms"),
                  GALLERY_FIRST_ROW_MS, below(f"{GALLERY_FIRST_ROW_MS:g}ms"), extra=extra)
        table.add(f"BM_GalleryOpen/{kind}/1080x1920/max_frame", counter(entry, "max_frame_ms"),
                  GALLERY_FRAME_MS, below(f"{GALLERY_FRAME_MS:g}ms"),
                  extra={"p99": counter(entry, "p99_ms"), "over_33ms": counter(entry, "frames_over_33ms"),
                         "open_max": counter(entry, "open_max_ms"), "fling_max": counter(entry, "fling_max_ms"),
                         "big_max": counter(entry, "big_max_ms")})


def screen_open_figures(table, found):
    for screen in ("play", "nail", "jewellery", "next"):
        entry = found.get(f"BM_ScreenOpen/{screen}/1080x1920")
        table.add(f"BM_ScreenOpen/{screen}/1080x1920/p99", counter(entry, "p99_ms"), SCREEN_OPEN_MS,
                  below(f"{SCREEN_OPEN_MS:g}ms"), extra={"p50": counter(entry, "p50_ms"), "frames": counter(entry, "frames")})


def idle_figures(table, found):
    entry = found.get("BM_IdleSecond/hand/1080x1920")
    table.add("BM_IdleSecond/hand/1080x1920/cpu", counter(entry, "idle_cpu_ms"), counter(entry, "drawn_cpu_ms"),
              ratio_at_most(IDLE_RATIO), extra={"skipped_share": counter(entry, "skipped_share")})


def sprite_figures(table, found):
    ours = time_of(found.get("BM_SpritesBatched/1000"))
    sdl = time_of(found.get("BM_SpritesSdlRenderer/1000"))
    raw = time_of(found.get("BM_SpritesRawGL/1000"))
    table.add("BM_SpritesBatched/1000", ours, raw, ratio_at_most(SPRITES_VS_RAW),
              extra={"sdl_renderer_ms": sdl, "raw_gl_ms": raw})
    table.add("BM_SpritesBatched/1000/vs_SdlRenderer", ours, sdl, ratio_at_most(SPRITES_VS_SDL))


def median_of(run, key, good_status=True):
    values = run.get(key, [])
    statuses = run.get("status", [])
    if good_status and statuses:
        values = [v for v, s in zip(values, statuses) if s == 0]
    values = [v for v in values if v >= 0]
    return statistics.median(values) if values else None


def startup_figures(table, scratch):
    bare = load(os.path.join(scratch, "startup-bare.json"))
    loading = load(os.path.join(scratch, "startup-loading.json"))
    home = load(os.path.join(scratch, "startup-home.json"))
    bare_ms = median_of(bare, "marker_ms")
    table.add("Startup/bare_sdl_gl_first_frame", bare_ms, STARTUP_MS, below(f"{STARTUP_MS:g}ms"),
              extra={"runs": bare.get("marker_ms")})
    table.add("Startup/loading_first_frame", median_of(loading, "marker_ms"), bare_ms,
              ratio_at_most(STARTUP_VS_BARE), extra={"runs": loading.get("marker_ms"), "bare_ms": bare_ms})
    table.add("Startup/home_first_frame_skip_loading", median_of(home, "marker_ms"), STARTUP_MS,
              below(f"{STARTUP_MS:g}ms"), extra={"runs": home.get("marker_ms"), "bare_ms": bare_ms})


def mib(kib):
    return None if kib is None else kib / 1024


def memory_figures(table, scratch, soak_events):
    # The bare SDL + GL process of the start-up figures, at the same frame size: what the
    # libraries and the GL driver cost before the game holds anything.
    bare = mib(median_of(load(os.path.join(scratch, "startup-bare.json")), "maxrss_kib"))
    makeover = mib(median_of(load(os.path.join(scratch, "makeover.json")), "maxrss_kib"))
    table.add("Memory/peak_rss_makeover", makeover, None if bare is None else bare + MAKEOVER_OVER_BARE_MIB,
              (f"<=bare+{MAKEOVER_OVER_BARE_MIB:g}MiB", lambda v, l, r: v <= l), unit="MiB",
              extra={"bare_mib": bare})
    if soak_events > 0:
        soak = load(os.path.join(scratch, "soak.json"))
        rss = mib(median_of(soak, "maxrss_kib"))
        table.add(f"Memory/peak_rss_soak_{soak_events}", rss, makeover,
                  ratio_at_most(SOAK_OVER_MAKEOVER), unit="MiB", extra={"exit_ms": median_of(soak, "exit_ms")})


def ratio_at_least(r):
    return (f">={r:g}x", lambda v, l, ratio: ratio is not None and ratio >= r)


def web_figures(table, found, web_json, web_dir):
    """The browser build: its frame rate against the native one at the same size (the native
    rate capped at the display's 60 Hz, which paces the browser too), its wasm size, and the
    time to its first frame."""
    web = load(web_json)
    size = web.get("size", "720x1280")
    for view in ("hand", "closeup"):
        native = counter(found.get(f"BM_Frame/{view}/{size}"), "p50_ms")
        native_fps = min(1000.0 / FRAME_BUDGET_MS, 1000.0 / native) if native else None
        # page_ms_per_frame: the game's own share of a browser frame (wasm and WebGL calls);
        # the rest is the browser drawing them.
        table.add(f"Web/{view}/{size}/fps", web.get(f"{view}_fps"), native_fps,
                  ratio_at_least(WEB_FPS_RATIO), unit="fps",
                  extra={"page_ms_per_frame": web.get(f"{view}_page_ms_per_frame")})
    wasm = os.path.join(web_dir, "glimmerly.wasm")
    raw = gz = None
    if os.path.exists(wasm):
        with open(wasm, "rb") as f:
            data = f.read()
        raw = len(data) / 1e6
        gz = len(gzip.compress(data, 9)) / 1e6
    table.add("Web/wasm_size", raw, WEB_WASM_MB, ("<=3MB", lambda v, l, r: v <= l), unit="MB")
    table.add("Web/wasm_gzip_size", gz, WEB_WASM_GZIP_MB, ("<=1.2MB", lambda v, l, r: v <= l), unit="MB")
    loads = web.get("first_frame_ms") or []
    table.add("Web/page_to_first_frame", statistics.median(loads) if loads else None, WEB_FIRST_FRAME_MS,
              below(f"{WEB_FIRST_FRAME_MS:g}ms"))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--scratch", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--soak-events", type=int, default=0)
    parser.add_argument("--web", help="web_bench.js's results, when the browser build exists")
    parser.add_argument("--web-dir", help="the browser build (build-web/)")
    args = parser.parse_args()

    gbench = load(os.path.join(args.scratch, "gbench.json"))
    found = benchmarks(gbench)
    two = benchmarks(load(os.path.join(args.scratch, "gbench-2threads.json")))
    table = Table()
    frame_figures(table, found)
    two_thread_figures(table, found, two)
    graphics_memory_figures(table, found)
    paint_figures(table, found)
    photo_figures(table, found)
    keep_figures(table, found)
    gallery_figures(table, found)
    idle_figures(table, found)
    screen_open_figures(table, found)
    sprite_figures(table, found)
    startup_figures(table, args.scratch)
    memory_figures(table, args.scratch, args.soak_events)
    if args.web:
        web_figures(table, found, args.web, args.web_dir)
    table.print()

    result = {"context": gbench.get("context", {}), "figures": table.figures,
              "benchmarks": gbench.get("benchmarks", [])}
    with open(args.out, "w") as f:
        json.dump(result, f, indent=2)
    misses = sum(1 for f in table.figures if not f["ok"])
    print(f"{len(table.figures)} figures, {misses} missed; JSON in {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
