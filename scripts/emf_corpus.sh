#!/usr/bin/env bash
# Fetches a corpus of real enhanced metafiles made by others, outside the
# tree: the EMF test files that Debian's source packages of libemf2svg and
# libUEMF carry. Downloads the source packages with apt-get (through a private
# source list, so the machine's apt set-up is left alone), extracts the .emf
# files into DIR (default build/emf-corpus) and records each file's package,
# version, path in the package and SHA-256 in DIR/SOURCES.
# Layout: DIR/libemf2svg/*.emf, DIR/libemf2svg-corrupted/*.emf, DIR/libuemf/*.emf.
# Usage: scripts/emf_corpus.sh [DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$(realpath -m "${1:-build/emf-corpus}")
packages=(libemf2svg libuemf)
if [ -f "$dir/SOURCES" ]; then
  echo "emf corpus: $dir is there already"
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/lists/partial" "$work/dl"
suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
echo "deb-src http://deb.debian.org/debian $suite main" >"$work/sources.list"
apt=(-o "Dir::Etc::SourceList=$work/sources.list" -o Dir::Etc::SourceParts=/dev/null -o APT::Sandbox::User=root
  -o "Dir::State::Lists=$work/lists" -o Debug::NoLocking=1)
apt-get "${apt[@]}" -qq update
(cd "$work/dl" && apt-get "${apt[@]}" -qq source --download-only "${packages[@]}" 2>/dev/null)
mkdir -p "$dir.part"
: >"$dir.part/SOURCES"
{
  echo "# Enhanced metafiles from Debian source packages ($suite), fetched by scripts/emf_corpus.sh."
  echo "# file<TAB>package<TAB>version<TAB>path in the package's source<TAB>sha256"
} >>"$dir.part/SOURCES"
for dsc in "$work"/dl/*.dsc; do
  package=$(sed -n 's/^Source: //p' "$dsc")
  version=$(sed -n 's/^Version: //p' "$dsc")
  src="$work/src/$package"
  mkdir -p "$src"
  for tarball in "$work"/dl/"${package}"_*.orig.tar.*; do tar -xf "$tarball" -C "$src"; done
  while IFS= read -r file; do
    rel=${file#"$src"/*/}
    case "$package:$rel" in
      libemf2svg:tests/resources/emf-corrupted/*) out=libemf2svg-corrupted ;;
      libemf2svg:tests/resources/emf/*) out=libemf2svg ;;
      libuemf:*) out=libuemf ;;
      *) continue ;;
    esac
    mkdir -p "$dir.part/$out"
    cp "$file" "$dir.part/$out/"
    printf '%s\t%s\t%s\t%s\t%s\n' "$out/$(basename "$file")" "$package" "$version" "$rel" \
      "$(sha256sum "$file" | cut -d' ' -f1)" >>"$dir.part/SOURCES"
  done < <(find "$src" -iname '*.emf' -type f | sort)
done
rm -rf "$dir"
mv "$dir.part" "$dir"
echo "emf corpus: $(grep -vc '^#' "$dir/SOURCES") files in $dir"
