#!/bin/sh
# Stands in for MSMS in the tests. Records its arguments one a line in
# "msms.args" beside itself, then writes the surface from real MSMS files
# (FAKE_MSMS_DATA: a vertex and a face file without their header lines) under
# the base name after -of, and a report on its standard output.
# FAKE_MSMS_MODE=nothing: writes nothing at all.
printf '%s\n' "$@" > "$(dirname "$0")/msms.args"
[ "$FAKE_MSMS_MODE" = nothing ] && exit 0
out=""
while [ $# -gt 0 ]; do
    [ "$1" = "-of" ] && out="$2"
    shift
done
[ -n "$out" ] || exit 2
{
    echo "# MSMS solvent excluded surface vertices for Vexil.xyzr"
    echo "#vertex #sphere density probe_r"
    echo "     35       3 30.00  1.50"
    cat "$FAKE_MSMS_DATA/Lys1_1.vert"
} > "$out.vert"
{
    echo "# MSMS solvent excluded surface faces for Vexil.xyzr"
    echo "#faces  #sphere density probe_r"
    echo "     66       3 30.00  1.50"
    cat "$FAKE_MSMS_DATA/Lys1_1.face"
} > "$out.face"
echo "MSMS run of the tests"
echo "    Comp. probe_radius SES_volume SES_area)"
printf '%21s%10s %10s\n' "0       1.50" "123.456" "234.567"
# MSMS's exit status proves nothing: the files decide.
exit 1
