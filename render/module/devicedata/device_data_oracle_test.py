#!/usr/bin/env python3
"""The render module's device-data reader against the independent generator.

Runs the generator's variants (and the committed sample), reads each pair
with `velctl devicedata --file ... --as-text`, and compares what the reader
gives with the generator's account of what a reader must find
(expected.json). Usage: device_data_oracle_test.py VELCTL GENERATOR SAMPLES
"""
import json
import os
import subprocess
import sys
import tempfile

KINDS = ("17", "10", "5", "6", "11", "22")


def text(field):
    """The text a reader gives for a string field of the JSON (None: no string)."""
    if field is None:
        return None
    return field["text"]


def has_unterminated(value):
    """Whether a parsed record holds a text without its terminator: the
    reader refuses those (the format's texts end inside their field)."""
    if isinstance(value, dict):
        if value.get("terminated") is False:
            return True
        return any(has_unterminated(v) for v in value.values())
    if isinstance(value, list):
        return any(has_unterminated(v) for v in value)
    return False


def typed(values):
    out = []
    for v in values:
        if "hex" in v and v.get("string") is None and v["type"] != 6:
            out.append((v["type"], v["size"], v["hex"]))
            continue
        if "value" in v and v.get("string") is None and v["type"] != 6:
            out.append((v["type"], v["size"], v["value"] & 0xFFFFFFFF if v["type"] == 10 else v["value"]))
            continue
        if v.get("string") is not None or v["type"] == 6:
            string = text(v.get("string"))
            # A reference's size follows the text read; read as text, it is
            # the fallback's.
            size = v.get("size", (len(string) + 1) * 2 if string is not None else 0)
            out.append((v["type"], size, string))
        else:
            out.append((v["type"], v["size"], v.get("value")))
    return out


def expected_record(kind, r):
    if kind == "17":
        return {"first": r["first"], "second": r["second"]}
    if kind == "10":
        fields = {"name": text(r["name"]), "selector": r["selector"], "size_pairs": r["size_pairs"],
                  "size_ref_ids": r["size_ref_ids"]}
        if r.get("range_mode") is not None:
            fields["range_mode"] = r["range_mode"]
        return fields
    if kind in ("5", "6"):
        fields = {"name": text(r["name"]), "size_ref_id": r["size_ref_id"], "keys": r["keys"],
                  "values": r["values"], "min": r["min"], "max": r["max"]}
        if r.get("attribute") is not None:
            fields["attribute"] = r["attribute"]
        if r.get("second_name") is not None:
            fields["second_name"] = text(r["second_name"])
        return fields
    if kind == "11":
        fields = {"name": text(r["name"]), "second_name": text(r["second_name"]),
                  "aliases": [text(a) for a in r["aliases"]],
                  "second_names": [text(a) for a in r["second_names"]],
                  "font_data_size": r["font_data_size"], "typed": typed(r.get("typed") or [])}
        if "widths" in r:
            fields["widths"] = {int(k): v for k, v in r["widths"].items()}
        return fields
    if kind == "22":
        return {"strings": [text(s) for s in r["strings"]], "values": typed(r["values"]),
                "type_code": r["type_code"], "size": r["size"]}
    raise AssertionError(kind)


def actual_typed(values, like):
    out = []
    for v, want in zip(values, like + [None] * len(values)):
        if v["size"] == 0 and "string" not in v:
            out.append((v["type"], 0, None))
        elif "string" in v:
            out.append((v["type"], v["size"], v["string"]))
        elif want is not None and isinstance(want[2], str):
            out.append((v["type"], v["size"], v["hex"]))
        else:
            out.append((v["type"], v["size"], v["value"]))
    return out


def actual_record(kind, r, want):
    if kind == "17":
        return {"first": r["first"], "second": r["second"]}
    if kind == "10":
        fields = {"name": r["name"], "selector": r["selector"], "size_pairs": r["size_pairs"],
                  "size_ref_ids": r["size_ref_ids"]}
        if "range_mode" in want:
            fields["range_mode"] = r["range_mode"]
        return fields
    if kind in ("5", "6"):
        fields = {k: r[k] for k in ("name", "size_ref_id", "keys", "values", "min", "max")}
        for key in ("attribute", "second_name"):
            if r.get(key) is not None:
                fields[key] = r[key]
        return fields
    if kind == "11":
        fields = {k: r[k] for k in ("name", "second_name", "aliases", "second_names", "font_data_size")}
        fields["typed"] = actual_typed(r["typed"], want.get("typed", []))
        if "widths" in want:
            fields["widths"] = {k: r["widths"][str(k)] for k in want["widths"]}
        return fields
    if kind == "22":
        return {"strings": r["strings"], "values": actual_typed(r["values"], want["values"]),
                "type_code": r["type_code"], "size": r["size"]}
    raise AssertionError(kind)


def compare(name, expected, actual, failures):
    def check(what, want, got):
        if want != got:
            failures.append(f"{name}: {what}: expected {want!r}, read {got!r}")

    for which in ("ddd", "cdd"):
        want = expected["headers"][which]
        got = actual["headers"][which]
        check(f"{which} header result", 0, got["result"])
        if got["result"] != 0:
            continue
        for key in ("title", "model_name", "file_name", "format_version"):
            check(f"{which} header {key}", want[key], got[key])
        for key in ("major", "minor", "build"):
            check(f"{which} version {key}", want["version"][key], got[key])
        props = {p["item"]: p for p in actual["properties"][which]}
        for item in expected["properties"][which]:
            mine = props.get(item["item"])
            if mine is None:
                continue
            if item["element_size"] is None:
                want_elements = [text(e.get("string")) for e in item["elements"]]
                if any(e.get("string") and not e["string"]["terminated"] for e in item["elements"]):
                    continue
            else:
                want_elements = item["elements"]
            check(f"{which} property {item['item']}", (item["count"], want_elements),
                  (mine["count"], mine["elements"]))
    for kind in KINDS:
        want_entries = expected["records"].get(kind, [])
        got_entries = actual["records"].get(kind, [])
        # A section the reader cannot locate has no entries to read.
        if not (not got_entries and all(w["result"] != 0 for w in want_entries)):
            check(f"kind {kind} entries", len(want_entries), len(got_entries))
        for want, got in zip(want_entries, got_entries):
            where = f"kind {kind} entry {want['number']}"
            result = want["result"]
            if result == 0 and has_unterminated(want.get("record")):
                result = 1
            check(f"{where} result", result, got["result"])
            if result != 0 or got["result"] != 0:
                continue
            check(f"{where} location", want["location"], got["location"])
            check(f"{where} file", want["file"], got["file"])
            check(f"{where} id", want["record"]["id"], got["record"]["id"])
            wanted = expected_record(kind, want["record"])
            check(f"{where} fields", wanted, actual_record(kind, got["record"], wanted))
    want_list = expected.get("font_substitution")
    if want_list is not None and not has_unterminated(want_list):
        # Empty aliases are left out of the table: one would end it early.
        check("font substitution", [[text(p["alias"]), text(p["font"])] for p in want_list if text(p["alias"])],
              actual["font_substitution"])
    elif want_list is None:
        check("font substitution fails", 0, actual["font_substitution_ok"])
    check("value map count", expected.get("value_map_count"), actual["value_map_count"])


def probe_codes(expected):
    codes = set()
    for entry in expected["records"].get("11", []):
        codes.update(int(c) for c in (entry.get("record") or {}).get("widths", {}))
    return sorted(codes)


def run_one(velctl, name, ddd, expected, failures):
    args = [velctl, "devicedata", "--file", ddd, "--as-text"]
    for code in probe_codes(expected):
        args += ["--width", str(code)]
    run = subprocess.run(args, capture_output=True, text=True)
    opens = expected["open"]
    if opens != "ok":
        if run.returncode == 0 and not opens.startswith("fails, or"):
            failures.append(f"{name}: opened, the generator says the open {opens}")
        return
    if run.returncode != 0:
        failures.append(f"{name}: the open failed: {run.stderr.strip()}")
        return
    compare(name, expected, json.loads(run.stdout), failures)


def main():
    velctl, generator, samples = sys.argv[1:4]
    failures = []
    with open(os.path.join(samples, "corvus", "corvus_devicedata.json")) as f:
        run_one(velctl, "sample", os.path.join(samples, "corvus", "corvus.ddd"), json.load(f), failures)
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([sys.executable, generator, "write-all", folder], check=True, capture_output=True)
        variants = sorted(os.listdir(folder))
        assert len(variants) > 20, variants
        for variant in variants:
            with open(os.path.join(folder, variant, "expected.json")) as f:
                expected = json.load(f)
            run_one(velctl, variant, os.path.join(folder, variant, "corvus.ddd"), expected, failures)
    for failure in failures:
        print(failure)
    print(f"{len(failures)} differences over the sample and {len(variants)} variants")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
