# bash completion for tavrin                                     -*- shell-script -*-
# A new command is a word in _tavrin_commands and a _tavrin_options_<command> line; a new option is a
# word in the lists of the commands it goes with and, when it takes a value, a pattern in _tavrin_value.

_tavrin_commands='get analyse download chapters follow following unfollow update login'
_tavrin_options_all='--app-folder --mode --proxy --no-proxy --cookies -h --help --version'
_tavrin_options_get='-i --input-file --chapters --list-only --download --choose --cbz --continue --wait -j --connections'
_tavrin_options_analyse='--first-address --json'
_tavrin_options_download='--cbz --continue --wait -j --connections'
_tavrin_options_chapters='--json'
_tavrin_options_follow='--chapters --list-only --download --choose --cbz --continue --wait -j --connections'
_tavrin_options_update='--list-only --download --choose --cbz --continue --wait -j --connections'

# Completes the value of option $1 starting with $2 into COMPREPLY; fails when $1 takes no value.
_tavrin_value()
{
    local IFS=$'\n'
    case $1 in
        --mode) COMPREPLY=($(compgen -W "$(_tavrin_modes)" -- "$2")) ;;
        --app-folder) COMPREPLY=($(compgen -d -- "$2")) ;;
        -i | --input-file | --cookies) COMPREPLY=($(compgen -f -- "$2")) ;;
        --proxy | --choose | --wait | --first-address | --chapters) COMPREPLY=() ;;
        -j | --connections) COMPREPLY=($(compgen -W $'1\n2\n3\n4\n5\n6\n7\n8' -- "$2")) ;;
        *) return 1 ;;
    esac
    return 0
}

# The words up to the cursor into _tavrin_words, the one being typed last. bash breaks words at "="
# and ":" too ("--mode=Re" arrives as "--mode" "=" "Re"); they are joined again here.
_tavrin_join_words()
{
    local i word joined=0
    _tavrin_words=()
    for ((i = 0; i <= COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        if ((i > 0)) && [[ $word == [=:] || $joined == 1 ]]; then
            _tavrin_words[-1]+=$word
        else
            _tavrin_words+=("$word")
        fi
        [[ $word == [=:] ]] && joined=1 || joined=0
    done
}

# The app folder as the program finds it: --app-folder, else TAVRIN_APP_FOLDER, else the per-user one.
_tavrin_app_folder()
{
    local i word folder=$TAVRIN_APP_FOLDER
    for ((i = 1; i < ${#_tavrin_words[@]} - 1; i++)); do
        word=${_tavrin_words[i]}
        if [[ $word == --app-folder=* ]]; then
            folder=${word#*=}
        elif [[ $word == --app-folder ]] && ((i + 2 < ${#_tavrin_words[@]})); then
            folder=${_tavrin_words[i + 1]}
        fi
    done
    folder=${folder//[\"\']/}
    [[ $folder == "~"* ]] && folder=$HOME${folder:1}
    printf '%s\n' "${folder:-${XDG_DATA_HOME:-$HOME/.local/share}/tavrin/tavrin}"
}

# The names of the mode files in the app folder's Mode/, one a line.
_tavrin_modes()
{
    local file
    for file in "$(_tavrin_app_folder)"/Mode/*.[tT][dD][mM]; do
        [[ -f $file ]] || continue
        file=${file##*/}
        printf '%s\n' "${file%.*}"
    done
}

# The task folders in the app folder's Download/, one a line.
_tavrin_task_folders()
{
    local folder
    for folder in "$(_tavrin_app_folder)"/Download/*/; do
        [[ -d $folder ]] || continue
        folder=${folder%/}
        printf '%s\n' "${folder##*/}"
    done
}

# Whether option $1 takes a value.
_tavrin_takes_value()
{
    local COMPREPLY
    _tavrin_value "$1" ''
}

_tavrin()
{
    local _tavrin_words cur prev= command= ended=0 i word IFS=$'\n'
    _tavrin_join_words
    cur=${_tavrin_words[-1]}
    ((${#_tavrin_words[@]} > 1)) && prev=${_tavrin_words[-2]}
    # Names, folders and files: quoted as file names are.
    compopt -o filenames 2>/dev/null
    if [[ $cur == --*=* ]]; then
        _tavrin_value "${cur%%=*}" "${cur#*=}"
        return 0
    fi
    _tavrin_value "$prev" "$cur" && return 0

    # The command is the first word that is no option nor an option's value; after "--" none is an option.
    for ((i = 1; i < ${#_tavrin_words[@]} - 1; i++)); do
        word=${_tavrin_words[i]}
        if [[ $ended == 0 && $word == -- ]]; then
            ended=1
        elif [[ $ended == 0 && $word == -* ]]; then
            [[ $word != *=* ]] && _tavrin_takes_value "$word" && ((i += 1))
        elif [[ -z $command ]]; then
            command=$word
        fi
    done
    [[ -z $command || " $_tavrin_commands " == *" $command "* ]] || command=unknown

    if [[ $ended == 0 && $cur == -* ]]; then
        local list=_tavrin_options_$command
        COMPREPLY=($(IFS=' '; compgen -W "$_tavrin_options_all ${!list-}" -- "$cur"))
        compopt +o filenames 2>/dev/null
        return 0
    fi
    case $command in
        '') COMPREPLY=($(IFS=' '; compgen -W "$_tavrin_commands" -- "$cur")) ;;
        analyse) COMPREPLY=($(compgen -f -- "$cur")) ;;
        download) COMPREPLY=($(compgen -W "$(_tavrin_task_folders)" -- "$cur") $(compgen -d -- "$cur")) ;;
        *) COMPREPLY=() ;;
    esac
    return 0
}
complete -F _tavrin tavrin
