#!/usr/bin/env bash
# Loads morvane-cli's completion in bash and in zsh and checks what each offers: the options (the
# same long options as morvane-cli --help), a folder after -d, a PNG file after --preview, figure
# files and folders as arguments, and in zsh no second destination.
# Usage: tests/completion/completion_test.sh MORVANE-CLI COMPLETION-FOLDER
set -euo pipefail
cli=$1
completion=$(cd "$2" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0
fail() { echo "completion: $*" >&2; failed=1; }

work="$scratch/work"
mkdir -p "$work/lib" "$work/out"
touch "$work/a.jws" "$work/B.JWK" "$work/notes.txt" "$work/pic.png"
cd "$work"

# The words offered for a command line that ends where the cursor is, one a line, sorted.
bash_offers() {
  bash --norc --noprofile -c '
    source "$1"; shift
    COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); COMPREPLY=()
    _morvane_cli
    printf "%s\n" "${COMPREPLY[@]}"' bash "$completion/morvane-cli.bash" "$@" | sed '/^$/d' | LC_ALL=C sort -u
}

# zsh completes in a terminal of its own (zpty); compadd, wrapped, writes every match offered.
zsh_offers() {
  local out="$scratch/zsh-offers"
  : >"$out"
  zsh -f -c '
    zmodload zsh/zpty
    completion=$1 out=$2 line=$3
    zpty z zsh -f -i
    zpty -w z "PS1= RPS1=; fpath=(${(q)completion} \$fpath); autoload -Uz compinit; compinit -u -D"
    zpty -w z "compadd() { if [[ \${@[1,(i)(-|--)]} == *-(O|A|D)\\ * ]]; then builtin compadd \"\$@\"; return; fi
      local -a hits; builtin compadd -O hits \"\$@\"; print -rl -- \$hits >>${(q)out}; builtin compadd \"\$@\"; }"
    zpty -w z "zstyle \":completion:*\" menu no; bindkey \"^I\" complete-word; print DONE >${(q)out}.ready"
    for i in {1..200}; do [[ -e $out.ready ]] && break; sleep 0.05; done
    zpty -n -w z "$line"$'\''\t'\''
    zpty -n -w z $'\''\C-u'\''"print DONE >${(q)out}.done"$'\''\n'\''
    for i in {1..200}; do [[ -e $out.done ]] && break; sleep 0.05; done
    zpty -d z' zsh "$completion" "$out" "$*"
  [ -e "$out.done" ] || fail "zsh did not complete \"$*\""
  rm -f "$out.ready" "$out.done"
  sed '/^$/d' "$out" | LC_ALL=C sort -u
}

expect() {  # shell, command line words..., then "=>" and the expected offers
  local shell=$1; shift
  local words=()
  while [ "$1" != "=>" ]; do words+=("$1"); shift; done
  shift
  local expected got
  expected=$(printf '%s\n' "$@" | LC_ALL=C sort -u)
  if [ "$shell" = bash ]; then got=$(bash_offers "${words[@]}"); else got=$(zsh_offers "${words[@]}"); fi
  [ "$got" = "$expected" ] || fail "$shell offers for \"${words[*]}\":"$'\n'"$got"$'\n'"expected:"$'\n'"$expected"
}

long_options=$("$cli" --help | grep -o -- '--[a-z0-9][a-z0-9-]*' | LC_ALL=C sort -u)
bash_long=$(bash_offers morvane-cli -- | grep -v '^--$' || true)
[ "$bash_long" = "$long_options" ] || fail "bash offers other long options than --help names:"$'\n'"$bash_long"
zsh_long=$(zsh_offers morvane-cli -- | grep -- '^--')
[ "$zsh_long" = "$long_options" ] || fail "zsh offers other long options than --help names:"$'\n'"$zsh_long"

for shell in bash zsh; do
  expect $shell morvane-cli --rec '=>' --recursive
  expect $shell morvane-cli '' '=>' B.JWK a.jws lib out
  expect $shell morvane-cli -d '' '=>' lib out
  expect $shell morvane-cli --preview '' '=>' lib out pic.png
  expect $shell morvane-cli -- '' '=>' B.JWK a.jws lib out
done
expect bash morvane-cli --dir = '' '=>' lib out
# zsh knows which options exclude each other: no second destination, no -q beside -v.
expect zsh morvane-cli --beside --d '=>' --dry-run
expect zsh morvane-cli -v --q '=>'

if [ "$failed" -ne 0 ]; then exit 1; fi
echo "completion: bash and zsh offer what morvane-cli takes"
