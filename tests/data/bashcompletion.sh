#!/usr/bin/env bash
# The bash completion of tavrin, run as bash runs it: each case is a command line up to the cursor and
# the words offered, sorted. Usage: bashcompletion.sh COMPLETION_FILE
set -u
source "$1" || exit 1
failures=0

# Splits the line as bash does for a completion function: at blanks, and "=" and ":" are words of
# their own; a line ending in a blank completes an empty word.
complete_line()
{
    local line=$1 word
    COMP_WORDS=()
    for word in $line; do
        while [[ $word =~ ^([^=:]*)([=:])(.*)$ ]]; do
            [[ -n ${BASH_REMATCH[1]} ]] && COMP_WORDS+=("${BASH_REMATCH[1]}")
            COMP_WORDS+=("${BASH_REMATCH[2]}")
            word=${BASH_REMATCH[3]}
        done
        [[ -n $word ]] && COMP_WORDS+=("$word")
    done
    [[ $line == *' ' ]] && COMP_WORDS+=('')
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE=$line
    COMP_POINT=${#line}
    COMPREPLY=()
    _tavrin 2>/dev/null
    printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd ' ' -
}

expect()
{
    local got
    got=$(complete_line "$1")
    if [[ $got != "$2" ]]; then
        echo "FAIL: '$1' offered '$got', expected '$2'"
        failures=$((failures + 1))
    fi
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home/Mode" "$scratch/other/Mode" "$scratch/home/Download/第1话" "$scratch/home/Download/two words" \
         "$scratch/cwd/pages"
touch "$scratch/home/Mode/Normal.tdm" "$scratch/home/Mode/Reader.TDM" "$scratch/home/Mode/notes.txt" \
      "$scratch/other/Mode/Night.tdm" "$scratch/cwd/page.html"
cd "$scratch/cwd" || exit 1
export TAVRIN_APP_FOLDER=$scratch/home HOME=$scratch/nohome

expect 'tavrin ' 'analyse chapters download follow following get login unfollow update'
expect 'tavrin g' 'get'
expect 'tavrin fo' 'follow following'
expect 'tavrin --v' '--version'
expect 'tavrin get --li' '--list-only'
expect 'tavrin get --c' '--cbz --chapters --choose --connections --continue --cookies'
expect 'tavrin follow --c' '--cbz --chapters --choose --connections --continue --cookies'
expect 'tavrin update --c' '--cbz --choose --connections --continue --cookies'
expect 'tavrin chapters --j' '--json'
expect 'tavrin following --c' '--cookies'
# The range is the next word: not a command, nor a file.
expect 'tavrin --chapters 1-3 g' 'get'
expect 'tavrin get --chapters ' ''
expect 'tavrin download --c' '--cbz --connections --continue --cookies'
expect 'tavrin analyse --j' '--json'
expect 'tavrin analyse --c' '--cookies'
# Options before the command, with their values, do not hide it.
expect 'tavrin --mode Normal get --li' '--list-only'
expect 'tavrin --mode=Normal get --li' '--list-only'
expect 'tavrin --proxy=http://127.0.0.1:8080 get --li' '--list-only'
expect 'tavrin --mode Normal g' 'get'
# Mode names from the app folder: the variable's, or the option's, in either spelling.
expect 'tavrin --mode ' 'Normal Reader'
expect 'tavrin get --mode=R' 'Reader'
expect "tavrin --app-folder $scratch/other get --mode " 'Night'
expect "tavrin --app-folder=$scratch/other --mode=" 'Night'
TAVRIN_APP_FOLDER= XDG_DATA_HOME=$scratch/xdg expect 'tavrin --mode ' ''
mkdir -p "$scratch/xdg/tavrin/tavrin/Mode" && touch "$scratch/xdg/tavrin/tavrin/Mode/Xdg.tdm"
TAVRIN_APP_FOLDER= XDG_DATA_HOME=$scratch/xdg expect 'tavrin --mode ' 'Xdg'
# Files and folders where the program takes them.
expect 'tavrin analyse pa' 'page.html pages'
expect 'tavrin get -i pa' 'page.html pages'
expect 'tavrin --app-folder pa' 'pages'
expect 'tavrin download ' 'pages two words 第1话'
expect 'tavrin get http://example.org/' ''
# After "--" nothing is an option.
expect 'tavrin get -- --li' ''

if ((failures > 0)); then
    echo "$failures case(s) failed"
    exit 1
fi
echo "all cases passed"
