#!/usr/bin/python3
# Serves a printer profile to snmpd over the pass_persist protocol: every
# line of the profile is "OID TYPE VALUE" (TYPE as snmpd takes it: integer,
# string, objectid, gauge, counter, timeticks), read once at start.
import bisect
import sys


def key(oid):
    return tuple(int(arc) for arc in oid.strip(".").split("."))


def load(path):
    objects = {}
    with open(path, encoding="utf-8") as profile:
        for line in profile:
            line = line.rstrip("\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            oid, kind, value = line.split(" ", 2)
            objects[key(oid)] = (kind, value)
    return objects


def main():
    objects = load(sys.argv[1])
    ordered = sorted(objects)
    out = sys.stdout
    while True:
        command = sys.stdin.readline()
        if not command:
            return
        command = command.strip()
        if command == "PING":
            out.write("PONG\n")
        elif command in ("get", "getnext"):
            asked = key(sys.stdin.readline().strip())
            found = None
            if command == "get":
                found = asked if asked in objects else None
            else:
                at = bisect.bisect_right(ordered, asked)
                found = ordered[at] if at < len(ordered) else None
            if found is None:
                out.write("NONE\n")
            else:
                kind, value = objects[found]
                out.write("." + ".".join(map(str, found)) + "\n" + kind + "\n" + value + "\n")
        elif command == "set":
            sys.stdin.readline()
            sys.stdin.readline()
            out.write("not-writable\n")
        out.flush()


main()
