# Bash completion for giudizio: its options, the values of --sex, --format
# and --separator, and file names after --class, --output and --words.

_giudizio() {
    local cur prev
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=""
    if [ "$COMP_CWORD" -gt 0 ]; then prev=${COMP_WORDS[COMP_CWORD-1]}; fi

    case $prev in
        --sex)
            COMPREPLY=($(compgen -W "m f" -- "$cur"))
            return ;;
        --format)
            COMPREPLY=($(compgen -W "testo csv json html xlsx png" -- "$cur"))
            return ;;
        --separator)
            # ; is the default, and would need quoting on the command line.
            COMPREPLY=($(compgen -W "tab ," -- "$cur"))
            return ;;
        --class|--output|--words|--parole)
            # One name a line, so that names with blanks stay whole.
            compopt -o filenames 2>/dev/null
            local IFS=$'\n'
            COMPREPLY=($(compgen -f -- "$cur"))
            return ;;
        --first-name|--surname|--subject|--count|--seed|--title|--titolo|--sheet|--foglio)
            COMPREPLY=()
            return ;;
    esac

    local word print=no
    for word in "${COMP_WORDS[@]:1:COMP_CWORD-1}"; do
        if [ "$word" = "--print" ]; then print=yes; fi
    done
    if [ $print = yes ]; then
        COMPREPLY=($(compgen -W "--first-name --surname --sex --subject --narrative --synthetic --count
                                 --class --sheet --foglio --format --output --separator --seed --title --titolo
                                 --plain --semplice --words --parole --help" -- "$cur"))
    else
        COMPREPLY=($(compgen -W "--print --window --square-pixels --symbols --words --words-template --help --version" -- "$cur"))
    fi
}
complete -F _giudizio giudizio
