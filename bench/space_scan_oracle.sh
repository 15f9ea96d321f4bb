#!/usr/bin/env bash
# The total the space-analysis scanner must find over the given scopes, counted independently with
# find, under the scanner's counting rules:
# - outside packages, every regular file's allocated blocks (512 bytes each); a file with two or more
#   links counts once in the whole scan, whichever scope holds its paths; folders, symbolic links and
#   other files count nothing;
# - a package (a folder named *.app, *.appex, *.bundle, *.framework, *.plugin, *.prefpane,
#   *.qlgenerator or *.xpc, in any case) is one item: the blocks of everything inside it that is not a
#   folder or a symbolic link, every path counted (links are not folded inside a package, and a file
#   inside one does not count as a sighting outside), nested packages walked as plain folders;
# - folders more than 64 levels below the scope, inside packages or not, are not opened: what lies
#   in them counts nothing (find's depth 65 is the deepest entry counted, a folder there is not
#   walked).
# Prints the total in bytes.
#
#     bash bench/space_scan_oracle.sh <scope> [<scope> ...]
set -euo pipefail

packages=(-iname '*.app' -o -iname '*.appex' -o -iname '*.bundle' -o -iname '*.framework'
          -o -iname '*.plugin' -o -iname '*.prefpane' -o -iname '*.qlgenerator' -o -iname '*.xpc')

for scope in "$@"; do
    find "$scope" -mindepth 1 -maxdepth 65 \( -type d \( "${packages[@]}" \) -prune \) \
        -o -type f -printf 'F %D:%i %n %b\n'
    # A package at depth d holds entries counted down to depth 65 - d below it.
    find "$scope" -mindepth 1 -maxdepth 65 -type d \( "${packages[@]}" \) -prune -printf '%d\t%p\0' |
        while IFS=$'\t' read -r -d '' depth package; do
            find "$package" -mindepth 1 -maxdepth $((65 - depth)) ! -type d ! -type l -printf 'P %b\n'
        done
done | awk '
    $1 == "P" { total += $2 * 512 }
    $1 == "F" && $3 < 2 { total += $4 * 512 }
    $1 == "F" && $3 >= 2 && !($2 in seen) { seen[$2] = 1; total += $4 * 512 }
    END { printf "%.0f\n", total }'
