# bash completion for morvane-cli: its options, a folder after -d, a list or settings file after
# --files-from and --settings, a PNG file after --preview, and figure files (.jws, .jwk, any
# case) and folders as its arguments. Installed as
# /usr/share/bash-completion/completions/morvane-cli; the options are those of morvane-cli --help.

_morvane_cli() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
    # "--dir=out": bash splits the word at "=" (COMP_WORDBREAKS).
    if [[ $cur == = ]]; then
        cur=
        prev=${COMP_WORDS[COMP_CWORD - 1]}
    elif [[ $prev == = && $COMP_CWORD -ge 2 ]]; then
        prev=${COMP_WORDS[COMP_CWORD - 2]}
    fi
    local IFS=$'\n'
    COMPREPLY=()
    case $prev in
        -d | --dir)
            compopt -o filenames 2>/dev/null
            COMPREPLY=($(compgen -d -- "$cur"))
            return
            ;;
        --settings | --files-from)
            compopt -o filenames 2>/dev/null
            COMPREPLY=($(compgen -f -- "$cur"))
            return
            ;;
        --preview)
            compopt -o filenames 2>/dev/null
            COMPREPLY=($(compgen -d -- "$cur") $(compgen -f -X '!*.[pP][nN][gG]' -- "$cur"))
            return
            ;;
        -j | --jobs | --size)
            return
            ;;
    esac
    # Options until "--"; after it every word is a path.
    local i options_end=0
    for ((i = 1; i < COMP_CWORD; i++)); do
        [[ ${COMP_WORDS[i]} == -- ]] && options_end=1
    done
    if [[ $options_end == 0 && $cur == -* ]]; then
        local options='-d --dir --beside --desktop --documents --settings -r --recursive --files-from -0 --null
-n --dry-run --check -j --jobs --json -q --quiet -v --verbose --utf8 --preview --size -h --help --version --'
        COMPREPLY=($(compgen -W "${options//[[:space:]]/$'\n'}" -- "$cur"))
        return
    fi
    compopt -o filenames 2>/dev/null
    COMPREPLY=($(compgen -d -- "$cur") $(compgen -f -X '!*.[jJ][wW][sSkK]' -- "$cur"))
}

complete -F _morvane_cli morvane-cli
