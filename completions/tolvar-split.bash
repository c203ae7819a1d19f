# bash completion for tolvar-split

# Offers the files that can start a chunk series (FILE.000, FILE.001, FILE.1)
# and the folders on the way to them.
_tolvar_split_first_chunks() {
    local cur="$1" name
    while IFS= read -r name; do
        if [[ -d $name || $name == *.000 || $name == *.001 || $name == *.1 ]]; then
            COMPREPLY+=("$name")
        fi
    done < <(compgen -f -- "$cur")
}

_tolvar_split() {
    local cur="${COMP_WORDS[COMP_CWORD]}" prev="${COMP_WORDS[COMP_CWORD - 1]}"
    local command="" joinCensus=0 i
    for ((i = 1; i < COMP_CWORD; i++)); do
        case "${COMP_WORDS[i]}" in
            split | join | verify | repair | analyze) [[ -z $command ]] && command="${COMP_WORDS[i]}" ;;
            --join) joinCensus=1 ;;
        esac
    done
    COMPREPLY=()

    case "$prev" in
        -d | --dest)
            compopt -o filenames 2>/dev/null
            mapfile -t COMPREPLY < <(compgen -d -- "$cur")
            return
            ;;
        -o | --output)
            compopt -o filenames 2>/dev/null
            mapfile -t COMPREPLY < <(compgen -f -- "$cur")
            return
            ;;
        -p | --preset)
            mapfile -t COMPREPLY < <(compgen -W "1.44 1.2 720 360 fat32 cd dvd email" -- "$cur")
            return
            ;;
        -s | --size | -n | --number | --name | --recovery) return ;;
    esac

    local options
    case "$command" in
        "") options="-h --help -V --version" ;;
        split) options="-d --dest -s --size -p --preset -n --number --name --plain --batch --script --checksum
                        --recovery -y --yes -q --quiet -h --help" ;;
        join) options="-d --dest -o --output --delete --no-verify --allow-short -y --yes -q --quiet -h --help" ;;
        verify) options="-h --help" ;;
        repair) options="-q --quiet -h --help" ;;
        analyze) options="--join -s --size -p --preset -n --number -h --help" ;;
    esac
    if [[ -z $command && $cur != -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "split join verify repair analyze" -- "$cur")
        return
    fi
    if [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
        return
    fi

    compopt -o filenames 2>/dev/null
    if [[ $command == join || $command == verify || $command == repair || $joinCensus == 1 ]]; then
        _tolvar_split_first_chunks "$cur"
    else
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
    fi
}

complete -F _tolvar_split tolvar-split
