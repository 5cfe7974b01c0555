#!/usr/bin/env zsh
# The zsh completion of tavrin, run as zsh runs it: an interactive zsh on a pseudo terminal gets each
# case's command line and a tab; the words its completion adds are compared with the expected ones.
# Usage: zsh -f zshcompletion.zsh COMPLETION_FOLDER
emulate -R zsh
setopt extended_glob
zmodload zsh/zpty 2>/dev/null || { print "no zsh/zpty module: skipped"; exit 77 }

completion_folder=${1:A}
scratch=$(mktemp -d)
trap 'zpty -d shell 2>/dev/null; rm -rf $scratch' EXIT
mkdir -p $scratch/home/Mode $scratch/other/Mode $scratch/home/Download/第1话 $scratch/cwd/pages
touch $scratch/home/Mode/Normal.tdm $scratch/home/Mode/Reader.TDM $scratch/home/Mode/notes.txt \
      $scratch/other/Mode/Night.tdm $scratch/cwd/page.html
offered=$scratch/offered

# Every compadd that adds words writes the words that match to $offered; a finished completion
# writes <done>.
zpty shell zsh -f -i
for line in \
    "PS1='' RPS1=''" \
    "cd ${(q)scratch}/cwd" \
    "export TAVRIN_APP_FOLDER=${(q)scratch}/home HOME=${(q)scratch}/nohome" \
    "fpath=(${(q)completion_folder} ${(j: :)${(@q)fpath}})" \
    "autoload -Uz compinit && compinit -u -D" \
    'compadd() {
       (( $@[(I)-[OAD]] )) && { builtin compadd "$@"; return }
       local -a hits; builtin compadd -A hits "$@"; builtin compadd "$@"; local status_=$?
       print -rl -- $hits >> '${(q)offered}'; return status_ }' \
    "finished() { print -r -- '<done>' >> ${(q)offered} }" \
    'complete() { comppostfuncs=(finished); zle complete-word }' \
    'zle -N complete; bindkey "^I" complete'
do
    zpty -w shell $line
done

failures=0
expect() {
  local typed=$1 wanted=$2 got output waited=0
  : >| $offered
  zpty -w -n shell "$typed"$'\t'
  until [[ -s $offered && $(<$offered) == *'<done>'* ]] || (( waited++ > 100 )); do
    zpty -r -t shell output 2>/dev/null
    sleep 0.05
  done
  zpty -w -n shell $'\C-u'
  got=${(j: :)${(ou)${(f)"$(<$offered)"}:#<done>}}
  if [[ $got != $wanted ]]; then
    print -r -- "FAIL: '$typed' offered '$got', expected '$wanted'"
    (( failures++ ))
  fi
}

expect 'tavrin ' 'analyse chapters download follow following get login unfollow update'
expect 'tavrin --li' ''
expect 'tavrin get --li' '--list-only'
expect 'tavrin get --c' '--cbz --chapters --choose --connections --continue --cookies'
expect 'tavrin follow --c' '--cbz --chapters --choose --connections --continue --cookies'
expect 'tavrin update --c' '--cbz --choose --connections --continue --cookies'
expect 'tavrin chapters --j' '--json'
expect 'tavrin download --c' '--cbz --connections --continue --cookies'
expect 'tavrin analyse --j' '--json'
expect 'tavrin --mode Normal g' 'get'
expect 'tavrin --mode ' 'Normal Reader'
expect 'tavrin get --mode=R' 'Reader'
expect "tavrin --app-folder ${(q)scratch}/other get --mode " 'Night'
expect "tavrin --app-folder=${(q)scratch}/other --mode " 'Night'
expect 'tavrin analyse pa' 'page.html pages'
expect 'tavrin get -i pa' 'page.html pages'
expect 'tavrin download ' 'pages 第1话'

if (( failures )); then
  print "$failures case(s) failed"
  exit 1
fi
print "all cases passed"
