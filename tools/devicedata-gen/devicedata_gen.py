#!/usr/bin/env python3
"""Writes device-data pairs (NAME.ddd and NAME.cdd): the Corvus sample and
variants of it for the reader's tests.

    devicedata_gen.py write DIR [--name NAME] [--variant V ...] [options] [--json FILE]
    devicedata_gen.py sample DIR        the sample as committed in samples/corvus
    devicedata_gen.py check-sample DIR  regenerate the sample and compare with DIR
    devicedata_gen.py variants          list the variants
    devicedata_gen.py write-all DIR     every variant in DIR/VARIANT/, with expected.json
    devicedata_gen.py selfcheck DIR [--name NAME]   check the structure of a written pair

Exit status 0 on success, 1 when a check finds a difference, 2 on bad use.
"""
import argparse
import json
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import corvus_model  # noqa: E402
import ddcheck  # noqa: E402
import ddexpect  # noqa: E402
import ddwriter  # noqa: E402
import variants  # noqa: E402

SAMPLE_NAME = "corvus"
SAMPLE_JSON = "corvus_devicedata.json"


def write_pair(directory, name, model):
    layout = ddwriter.build(model)
    os.makedirs(directory, exist_ok=True)
    for key in ("ddd", "cdd"):
        if key == "cdd" and model.no_companion:
            continue
        with open(os.path.join(directory, "%s.%s" % (name, key)), "wb") as out:
            out.write(layout.file_bytes[key])
    return layout


def json_text(model, layout, name, applied):
    doc = ddexpect.expected(model, layout, name)
    doc["variants"] = applied
    return json.dumps(doc, indent=1, sort_keys=True) + "\n"


def json_compact(model, layout, name, applied):
    doc = ddexpect.expected(model, layout, name)
    doc["variants"] = applied
    return json.dumps(doc, sort_keys=True, separators=(",", ":")) + "\n"


def dump_json(path, model, layout, name, applied, compact=False):
    text = (json_compact if compact else json_text)(model, layout, name, applied)
    if path == "-":
        sys.stdout.write(text)
    else:
        with open(path, "w", encoding="utf-8") as out:
            out.write(text)


def cmd_write(args):
    model = corvus_model.build_model()
    applied = variants.apply(model, args)
    layout = write_pair(args.dir, args.name, model)
    problems = ddcheck.check(model, layout)
    if problems and not model.malformed:
        for p in problems:
            print("devicedata-gen: structure: %s" % p, file=sys.stderr)
        return 1
    if args.json:
        dump_json(args.json, model, layout, args.name, applied, compact=True)
    return 0


def cmd_sample(args):
    model = corvus_model.build_model()
    layout = write_pair(args.dir, SAMPLE_NAME, model)
    dump_json(os.path.join(args.dir, SAMPLE_JSON), model, layout, SAMPLE_NAME, [])
    return 0


def cmd_check_sample(args):
    model = corvus_model.build_model()
    layout = ddwriter.build(model)
    failed = 0
    for p in ddcheck.check(model, layout):
        print("devicedata-gen: structure: %s" % p, file=sys.stderr)
        failed = 1
    made_files = {"%s.ddd" % SAMPLE_NAME: layout.file_bytes["ddd"], "%s.cdd" % SAMPLE_NAME: layout.file_bytes["cdd"],
                  SAMPLE_JSON: json_text(model, layout, SAMPLE_NAME, []).encode("utf-8")}
    for file_name, made in sorted(made_files.items()):
        path = os.path.join(args.dir, file_name)
        try:
            with open(path, "rb") as f:
                committed = f.read()
        except OSError as e:
            print("devicedata-gen: %s: %s" % (path, e.strerror), file=sys.stderr)
            failed = 1
            continue
        if committed != made:
            at = next((i for i, (a, b) in enumerate(zip(committed, made)) if a != b), min(len(committed), len(made)))
            print("devicedata-gen: %s differs from what the generator makes (first at byte %d; %d bytes, made %d);"
                  " regenerate with: devicedata_gen.py sample %s" % (path, at, len(committed), len(made), args.dir),
                  file=sys.stderr)
            failed = 1
    return failed


def cmd_write_all(args):
    """Every named variant in a folder of its own, with its JSON."""
    failed = 0
    for name in sorted(variants.VARIANTS):
        model = corvus_model.build_model()
        variants.VARIANTS[name][0](model)
        out = os.path.join(args.dir, name)
        layout = write_pair(out, args.name, model)
        if not model.malformed and ddcheck.check(model, layout):
            print("devicedata-gen: %s: %s" % (name, "; ".join(ddcheck.check(model, layout))), file=sys.stderr)
            failed = 1
        dump_json(os.path.join(out, "expected.json"), model, layout, args.name, [name], compact=True)
    return failed


def cmd_variants(args):
    for name, (_, what) in sorted(variants.VARIANTS.items()):
        print("%-24s %s" % (name, what))
    return 0


def cmd_selfcheck(args):
    problems = ddcheck.check_files(os.path.join(args.dir, args.name + ".ddd"), os.path.join(args.dir, args.name + ".cdd"))
    for p in problems:
        print("devicedata-gen: structure: %s" % p, file=sys.stderr)
    return 1 if problems else 0


def main(argv):
    parser = argparse.ArgumentParser(prog="devicedata_gen.py", description=__doc__.split("\n\n")[0])
    sub = parser.add_subparsers(dest="command", required=True)
    w = sub.add_parser("write", help="write the sample or a variant of it")
    w.add_argument("dir")
    w.add_argument("--name", default=SAMPLE_NAME, help="base name of the pair (default corvus)")
    w.add_argument("--json", help="write what a reader must find to this file (- for standard output)")
    variants.add_options(w)
    s = sub.add_parser("sample", help="write the sample pair as committed")
    s.add_argument("dir")
    c = sub.add_parser("check-sample", help="compare the committed sample with a fresh one")
    c.add_argument("dir")
    sub.add_parser("variants", help="list the variants")
    a = sub.add_parser("write-all", help="write every variant into DIR/VARIANT/ with expected.json")
    a.add_argument("dir")
    a.add_argument("--name", default=SAMPLE_NAME)
    k = sub.add_parser("selfcheck", help="check the structure of a written pair")
    k.add_argument("dir")
    k.add_argument("--name", default=SAMPLE_NAME)
    args = parser.parse_args(argv)
    try:
        return {"write": cmd_write, "sample": cmd_sample, "check-sample": cmd_check_sample,
                "variants": cmd_variants, "write-all": cmd_write_all, "selfcheck": cmd_selfcheck}[args.command](args)
    except variants.VariantError as e:
        print("devicedata-gen: %s" % e, file=sys.stderr)
        return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
