#!/usr/bin/env bash
# Builds the Debian package rcssaver_<version>_<arch>.deb with Debian's own tools
# (debhelper and dpkg-buildpackage) from a finished build folder: the program and
# data set are packaged as built, not compiled again. The package and dpkg's other
# outputs go to BUILD_DIR/deb; the last line printed is the package's path.
#   tools/deb.sh [BUILD_DIR]
set -eu
build="${1:-build}"
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
for file in rcssaver data/rcssaver.rdb version.txt; do
  if [ ! -f "$build/$file" ]; then
    echo "deb.sh: $build/$file is missing; build first (make build)" >&2
    exit 1
  fi
done
for program in dpkg-buildpackage dh; do
  if ! command -v "$program" >/dev/null; then
    echo "deb.sh: $program is missing: tools/install-deps.sh installs dpkg-dev and debhelper" >&2
    exit 1
  fi
done
build="$(cd "$build" && pwd)"
read -r version release_date < "$build/version.txt"

# dpkg-buildpackage works in a folder named for the package and writes beside it.
stage="$build/deb"
tree="$stage/rcssaver-$version"
rm -rf "$stage"
mkdir -p "$tree"
cp -r "$source_dir/dist/debian" "$tree/debian"
maintainer="$(sed -n 's/^Maintainer: //p' "$tree/debian/control")"
cat > "$tree/debian/changelog" <<CHANGES
rcssaver ($version) unstable; urgency=medium

  * Release $version.

 -- $maintainer  $(LC_ALL=C date -u -R -d "$release_date 12:00")
CHANGES

if ! (cd "$tree" && RC_SOURCE="$source_dir" RC_BUILD="$build" dpkg-buildpackage -b -us -uc) \
     > "$stage/dpkg-buildpackage.log" 2>&1; then
  cat "$stage/dpkg-buildpackage.log" >&2
  echo "deb.sh: dpkg-buildpackage failed (log: $stage/dpkg-buildpackage.log)" >&2
  exit 1
fi
echo "$stage/rcssaver_${version}_$(dpkg --print-architecture).deb"
