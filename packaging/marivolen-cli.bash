# bash completion for marivolen-cli                          -*- shell-script -*-

_marivolen_cli()
{
    local cur prev words cword
    _init_completion || return

    local verbs="scan configure dropbear label upgrade version help"
    local verb="" i
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
        scan | configure | dropbear | label | upgrade | version | help)
            verb=${words[i]}
            break
            ;;
        esac
    done

    case $prev in
    --dhcp | --authorized | --https)
        COMPREPLY=($(compgen -W "on off" -- "$cur"))
        return
        ;;
    --interface)
        COMPREPLY=($(compgen -W "$(command ls /sys/class/net 2>/dev/null)" -- "$cur"))
        return
        ;;
    --pdf)
        _filedir pdf
        return
        ;;
    --log)
        _filedir
        return
        ;;
    --from)
        if [[ $verb == upgrade ]]; then
            _filedir '@(csv|json)'
        else
            _filedir csv
        fi
        return
        ;;
    --to | --parallel | --wait-restart)
        return
        ;;
    --ip | --mask | --gateway | --dns1 | --dns2 | --port)
        return
        ;;
    esac

    if [[ -z $verb ]]; then
        if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W "--help --version" -- "$cur"))
        else
            COMPREPLY=($(compgen -W "$verbs" -- "$cur"))
        fi
        return
    fi

    # "help VERB" shows that verb's usage.
    if [[ $verb == help ]]; then
        ((cword == i + 1)) && COMPREPLY=($(compgen -W "${verbs% help}" -- "$cur"))
        return
    fi

    local options="--help"
    case $verb in
    scan) options+=" --json --csv --interface" ;;
    configure)
        options+=" --dhcp --ip --mask --gateway --dns1 --dns2 --authorized --https --port"
        options+=" --interface --from --dry-run --json"
        ;;
    label) options+=" --pdf --log --interface" ;;
    upgrade)
        options+=" --yes --interface --to --all --from --parallel --wait-restart --verify"
        options+=" --no-verify --json"
        ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi

    # The file of upgrade comes after the device's address (firmware, configuration list or
    # archive), or first when --to, --all or --from names the devices.
    if [[ $verb == upgrade ]]; then
        local positional=0 many=0
        for ((i = i + 1; i < cword; i++)); do
            case ${words[i]} in
            --to | --all | --from | --to=* | --from=*) many=1 ;;
            esac
            [[ ${words[i]} == -* ]] && continue
            case ${words[i - 1]} in
            --interface | --to | --from | --parallel | --wait-restart) continue ;;
            esac
            ((positional++))
        done
        ((positional >= 1 || many)) && _filedir '@(bin|cfg|zip|gz)'
    fi
} &&
    complete -F _marivolen_cli marivolen-cli

# ex: filetype=sh
