#!/usr/bin/env bash
# Installs the build into a temporary prefix, as a user without root would
# (--prefix ~/.local), and checks the tree: every program in bin/ and nothing
# else executable anywhere, one compressed manual page per program, the README
# among the docs; then runs the installed tarn.
# Usage: install_tree_check.sh BUILD_DIR "INSTALLED PROGRAMS" "DEFINED PROGRAMS"
#   INSTALLED: the programs the build installs (tarn_program);
#   DEFINED: those of the suite's eight whose targets exist, each of which
#   must be among them.
set -euo pipefail
build=$1
read -r -a installed <<<"$2"
read -r -a defined <<<"$3"
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

for program in "${defined[@]}"; do
  [[ " ${installed[*]} " == *" $program "* ]] || fail "$program is built but not installed (tarn_program)"
done

cmake --install "$build" --prefix "$prefix" >/dev/null

expected=()
for program in "${installed[@]}"; do
  expected+=("bin/$program" "share/man/man1/$program.1.gz")
  [ -x "$prefix/bin/$program" ] || fail "bin/$program is not an executable"
  gzip -t "$prefix/share/man/man1/$program.1.gz" 2>/dev/null || fail "no page share/man/man1/$program.1.gz"
done
expected+=(share/doc/tarn-suite/README.md share/doc/tarn-suite/copyright)

actual=$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | sort)
wanted=$(printf '%s\n' "${expected[@]}" | sort)
if [ "$actual" != "$wanted" ]; then
  fail "installed files differ from the expected ones:"
  diff <(echo "$wanted") <(echo "$actual") >&2 || true
fi
executables=$(cd "$prefix" && find . -type f -perm /111 | sed 's|^\./||' | sort)
wanted_executables=$(printf 'bin/%s\n' "${installed[@]}" | sort)
[ "$executables" = "$wanted_executables" ] || fail "executables other than the programs: $executables"

# The installed lister runs from there, without a terminal.
if [[ " ${installed[*]} " == *" tarn "* ]]; then
  help=$(cd "$prefix" && setsid -w "$prefix/bin/tarn" -? </dev/null) || fail "installed tarn -? failed ($?)"
  [[ "$help" == *"USAGE:  TARN <filespecs>"* ]] || fail "installed tarn -? shows no help: $help"
fi

((failures == 0)) && echo "install tree: ${#installed[@]} programs, their pages and the README"
exit $((failures > 0))
