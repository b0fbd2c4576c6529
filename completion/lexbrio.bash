# Bash completion for lexbrio: the list commands, the options of each, list files (.DAT) for
# export and check, any file for import's FILE. Installed as
# share/bash-completion/completions/lexbrio, where bash-completion finds it by the command's
# name.

_lexbrio() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=
    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
    # "--into=DIR" comes split at the "=", as bash splits words for completion: "--into" "="
    # "DIR".
    if [[ $cur == = ]]; then
        cur=
    elif [[ $prev == = ]] && ((COMP_CWORD > 1)); then
        prev=${COMP_WORDS[COMP_CWORD - 2]}
    fi

    local common='-h --help -V --version'
    local importOptions='--columns --header --no-header --separator --record-separator
        --strip-marks --plurals-as-they-stand -n --dry-run --verbose --pc-letters -f --force
        --into --words'

    # The value of an option that takes one.
    case $prev in
    --separator | --record-separator)
        mapfile -t COMPREPLY < <(compgen -W 'tab comma semicolon pipe colon space' -- "$cur")
        return
        ;;
    --into)
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -d -- "$cur")
        return
        ;;
    --columns | --words)
        COMPREPLY=()
        return
        ;;
    esac

    # The command, and the operands after it so far; "--" ends the options.
    local command= operands=0 optionsEnded= i word
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        if [[ -z $optionsEnded && $word == -- ]]; then
            optionsEnded=1
        elif [[ -z $optionsEnded && $word == -?* ]]; then
            case $word in
            --columns | --separator | --record-separator | --into | --words)
                # The value follows, as its own word or after a "=".
                ((i++))
                [[ ${COMP_WORDS[i]} == = ]] && ((i++))
                ;;
            esac
        elif [[ $word == = ]]; then
            ((i++))
        elif [[ -z $command ]]; then
            command=$word
        else
            operands=$((operands + 1))
        fi
    done

    if [[ -z $optionsEnded && $cur == -* ]]; then
        case $command in
        import) mapfile -t COMPREPLY < <(compgen -W "$importOptions $common" -- "$cur") ;;
        *) mapfile -t COMPREPLY < <(compgen -W "$common" -- "$cur") ;;
        esac
        return
    fi
    case $command in
    '')
        mapfile -t COMPREPLY < <(compgen -W 'export import check' -- "$cur")
        ;;
    export | check)
        compopt -o filenames 2>/dev/null
        # List files, and directories to find them in.
        mapfile -t COMPREPLY < <(compgen -f -X '!*.[Dd][Aa][Tt]' -- "$cur"; compgen -d -- "$cur")
        ;;
    import)
        # FILE, any file; NAME is a name of the user's choosing.
        if ((operands == 0)); then
            compopt -o filenames 2>/dev/null
            mapfile -t COMPREPLY < <(compgen -f -- "$cur")
        else
            COMPREPLY=()
        fi
        ;;
    *)
        COMPREPLY=()
        ;;
    esac
}
complete -F _lexbrio lexbrio
