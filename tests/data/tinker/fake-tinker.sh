#!/bin/sh
# Stands in for TINKER's "protein", "nucleic", "minimize" and "optimize" in
# the tests. Appends its name and arguments to "runs.txt" in the folder it
# runs in. The builders keep their standard input (the deck) as "deck.txt"
# and write FAKE_TINKER_XYZ as "Vexil.xyz"; the minimizer and optimizer write
# it as "Vexil.xyz_2". Without FAKE_TINKER_XYZ nothing is written.
name=$(basename "$0")
echo "$name $*" >> runs.txt
case "$name" in
    [Pp]rotein* | [Nn]ucleic*) cat > deck.txt; out=Vexil.xyz ;;
    *) out=Vexil.xyz_2 ;;
esac
[ -n "$FAKE_TINKER_XYZ" ] && cp "$FAKE_TINKER_XYZ" "$out"
exit 0
