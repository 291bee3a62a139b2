#!/usr/bin/env bash
# Installs the built saver, rctool, the data set, the XScreenSaver files and the
# desktop's files (manual page, menu entries, icons, AppStream metadata), or removes
# exactly those again.
#   tools/install.sh install|uninstall [BUILD_DIR]
# PREFIX (default /usr/local) and DESTDIR as usual; BIN_DIR (default PREFIX/bin) is
# where the programs go (a package puts them into /usr/games). XScreenSaver reads its hack
# descriptions and runs its hacks from its own folders, which do not move with our
# prefix: for /usr and /usr/local they are Debian's /usr/share/xscreensaver/config
# and /usr/libexec/xscreensaver, for any other prefix PREFIX/share/xscreensaver/config
# and PREFIX/libexec/xscreensaver. XSS_CONFIG_DIR and XSS_HACK_DIR override them.
set -eu
action="${1:-}"
build="${2:-build}"
source_dir="$(cd "$(dirname "$0")/.." && pwd)"

prefix="${PREFIX:-/usr/local}"
prefix="${prefix%/}"
destdir="${DESTDIR:-}"
case "$prefix" in
  /usr|/usr/local)
    config_dir="${XSS_CONFIG_DIR:-/usr/share/xscreensaver/config}"
    hack_dir="${XSS_HACK_DIR:-/usr/libexec/xscreensaver}" ;;
  *)
    config_dir="${XSS_CONFIG_DIR:-$prefix/share/xscreensaver/config}"
    hack_dir="${XSS_HACK_DIR:-$prefix/libexec/xscreensaver}" ;;
esac
bin_dir="${BIN_DIR:-$prefix/bin}"
data_dir="$prefix/share/rcssaver"
appstream_id="io.github.razeacove.rcssaver"
# The desktop's files: source in dist/linux (with @NAME@ fields filled in), target.
desktop_files=(
  "rcssaver.6.in" "$prefix/share/man/man6/rcssaver.6"
  "rcssaver.desktop" "$prefix/share/applications/rcssaver.desktop"
  "rcssaver-screensaver.desktop.in" "$prefix/share/applications/screensavers/rcssaver.desktop"
  "$appstream_id.metainfo.xml.in" "$prefix/share/metainfo/$appstream_id.metainfo.xml"
)
icon_dir="$prefix/share/icons/hicolor"
# The data files installed, one relative path a line; uninstall removes those.
manifest="$destdir$data_dir/installed-files.txt"

install_all() {
  for file in "$build/rcssaver" "$build/rctool" "$build/data/rcssaver.rdb" "$build/version.txt"; do
    if [ ! -f "$file" ]; then
      echo "install.sh: $file is missing; build first (make build)" >&2
      exit 1
    fi
  done
  install -d "$destdir$bin_dir" "$destdir$data_dir" "$destdir$config_dir" "$destdir$hack_dir"
  install -m 755 "$build/rcssaver" "$build/rctool" "$destdir$bin_dir/"
  # The data set as databuild wrote it: no stamp, no settings file of a test run; its
  # icons go to the desktop's icon theme.
  local files
  files="$(cd "$build/data" && find . -type f ! -name '.*' ! -name 'rcssaver.ini' ! -path './icons/*' |
           sed 's|^\./||' | sort)"
  while IFS= read -r file; do
    install -D -m 644 "$build/data/$file" "$destdir$data_dir/$file"
  done <<< "$files"
  printf '%s\n' "$files" > "$manifest"
  install -m 644 "$source_dir/dist/xscreensaver/rcssaver.xml" "$destdir$config_dir/rcssaver.xml"
  install_desktop_files
  # The hack folder gets a link, so that the program finds its data beside its prefix.
  if [ "$hack_dir" != "$bin_dir" ]; then
    ln -sfn "$bin_dir/rcssaver" "$destdir$hack_dir/rcssaver"
  fi
  echo "Installed rcssaver into $destdir$prefix (programs in $destdir$bin_dir), its XScreenSaver" \
       "description into $destdir$config_dir and a link into $destdir$hack_dir."
}

# The desktop's files, filled with the build's version and release date and the folders.
install_desktop_files() {
  local version release_date i target
  read -r version release_date < "$build/version.txt"
  for ((i = 0; i < ${#desktop_files[@]}; i += 2)); do
    target="$destdir${desktop_files[i + 1]}"
    install -d "$(dirname "$target")"
    sed -e "s|@RC_VERSION@|$version|g" -e "s|@RC_RELEASE_DATE@|$release_date|g" \
        -e "s|@RC_DATA_DIR@|$data_dir|g" -e "s|@RC_XSS_CONFIG_DIR@|$config_dir|g" \
        -e "s|@RC_XSS_HACK_DIR@|$hack_dir|g" "$source_dir/dist/linux/${desktop_files[i]}" > "$target"
    chmod 644 "$target"
  done
  local icon
  for icon in "$build"/data/icons/hicolor/*/apps/rcssaver.png; do
    install -D -m 644 "$icon" "$destdir$icon_dir/${icon#"$build/data/icons/hicolor/"}"
  done
}

uninstall_desktop_files() {
  local i file
  for ((i = 1; i < ${#desktop_files[@]}; i += 2)); do
    rm -f "$destdir${desktop_files[i]}"
  done
  rmdir "$destdir$prefix/share/applications/screensavers" 2>/dev/null || true
  for file in "$destdir$icon_dir"/*/apps/rcssaver.png; do
    [ -f "$file" ] || continue
    rm -f "$file"
    remove_empty_folders "$(dirname "$file")" "$destdir$prefix/share/icons"
  done
}

# Removes a folder and its parents up to (not including) stop while they are empty.
remove_empty_folders() {
  local folder="$1" stop="$2"
  while [ "$folder" != "$stop" ] && [ -d "$folder" ] && rmdir "$folder" 2>/dev/null; do
    folder="$(dirname "$folder")"
  done
}

uninstall_all() {
  rm -f "$destdir$bin_dir/rcssaver" "$destdir$bin_dir/rctool" "$destdir$config_dir/rcssaver.xml"
  if [ -L "$destdir$hack_dir/rcssaver" ]; then rm -f "$destdir$hack_dir/rcssaver"; fi
  uninstall_desktop_files
  if [ -f "$manifest" ]; then
    while IFS= read -r file; do
      [ -n "$file" ] || continue
      rm -f "$destdir$data_dir/$file"
      remove_empty_folders "$(dirname "$destdir$data_dir/$file")" "$destdir$data_dir"
    done < "$manifest"
    rm -f "$manifest"
  fi
  # The data folder goes when it is left empty; a settings file written there stays.
  rmdir "$destdir$data_dir" 2>/dev/null || true
  echo "Removed rcssaver from $destdir$prefix, $destdir$config_dir and $destdir$hack_dir."
}

case "$action" in
  install) install_all ;;
  uninstall) uninstall_all ;;
  *) echo "usage: tools/install.sh install|uninstall [BUILD_DIR]" >&2; exit 2 ;;
esac
