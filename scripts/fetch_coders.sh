#!/usr/bin/env bash
# fetch_coders.sh DIR: fetches Debian's source package libtgowt through apt and unpacks into
# DIR/libtgowt only the files that the iSAC and iLBC coders and their signal-processing helpers
# are built from (src/thirdparty/spl, isac and ilbc). apt checks the package's checksums against
# the signed index. It runs with a source list, index lists and cache of its own under DIR,
# with deb-src lines for the mirrors and suites the machine's own sources name, so the
# machine's apt sources and lists stay as they are. A second run finds DIR/libtgowt and does
# nothing.
set -euo pipefail
package=libtgowt
mkdir -p "$1"
dir=$(cd "$1" && pwd)
[ -d "$dir/$package" ] && exit 0

work="$dir/apt"
log="$dir/fetch.log"
rm -rf "$work"
mkdir -p "$work/sources.list.d" "$work/lists/partial" "$work/cache" "$work/download"
: >"$log"
fail() {
  echo "setup: could not fetch Debian's source package $package ($1); see $log" >&2
  exit 1
}

# The machine's own source files, wherever its apt configuration keeps them.
machine_list=/etc/apt/sources.list
machine_parts=/etc/apt/sources.list.d
eval "$(apt-config shell machine_list Dir::Etc::sourcelist/f machine_parts Dir::Etc::sourceparts/d)"

# One-line entries: each "deb" line again as "deb-src".
{
  for f in "$machine_list" "$machine_parts"/*.list; do
    [ -f "$f" ] && sed -nE 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f"
  done
} >"$work/sources.list"
# deb822 entries: each enabled paragraph whose types include "deb", with "Types: deb-src".
for f in "$machine_parts"/*.sources; do
  [ -f "$f" ] || continue
  awk '
    function flush() {
      if (n > 0 && binary && !disabled) {
        for (i = 1; i <= n; i++) print lines[i]
        print ""
      }
      n = 0; binary = 0; disabled = 0
    }
    /^[[:space:]]*#/ { next }
    /^[[:space:]]*$/ { flush(); next }
    tolower($1) == "types:" {
      for (i = 2; i <= NF; i++) if ($i == "deb") binary = 1
      lines[++n] = "Types: deb-src"
      next
    }
    tolower($1) == "enabled:" && tolower($2) == "no" { disabled = 1 }
    { lines[++n] = $0 }
    END { flush() }
  ' "$f" >"$work/sources.list.d/$(basename "$f")"
done
if ! grep -qs . "$work/sources.list" "$work"/sources.list.d/*.sources; then
  fail "the machine's apt sources name no Debian mirror"
fi

apt=(-o "Dir::Etc::SourceList=$work/sources.list" -o "Dir::Etc::SourceParts=$work/sources.list.d"
  -o "Dir::State::Lists=$work/lists" -o "Dir::Cache=$work/cache"
  -o "APT::Sandbox::User=$(id -un)")
apt-get "${apt[@]}" update >>"$log" 2>&1 || fail "apt-get update of its source lists failed"
(cd "$work/download" && apt-get "${apt[@]}" source --download-only "$package") >>"$log" 2>&1 ||
  fail "apt-get source failed"
dsc=$(find "$work/download" -maxdepth 1 -name "${package}_*.dsc" | head -n 1)
orig=$(find "$work/download" -maxdepth 1 -name "${package}_*.orig.tar.*" | head -n 1)
[ -n "$dsc" ] && [ -n "$orig" ] || fail "apt-get source downloaded no source package"

# The package's Debian patches touch none of these files, so its upstream tarball is enough.
members=(
  LICENSE
  src/PATENTS
  src/rtc_base/checks.h
  src/rtc_base/compile_assert_c.h
  src/rtc_base/sanitizer.h
  src/rtc_base/system/arch.h
  src/rtc_base/system/ignore_warnings.h
  src/common_audio/signal_processing/include/signal_processing_library.h
  src/common_audio/signal_processing/include/spl_inl.h
  src/common_audio/signal_processing/dot_product_with_scale.h
  src/common_audio/third_party/spl_sqrt_floor/spl_sqrt_floor.c
  src/common_audio/third_party/spl_sqrt_floor/spl_sqrt_floor.h
  src/modules/third_party/fft/LICENSE
  src/modules/third_party/fft/fft.c
  src/modules/third_party/fft/fft.h
  src/modules/audio_coding/codecs/isac/bandwidth_info.h
  src/modules/audio_coding/codecs/isac/main/include/isac.h
  'src/modules/audio_coding/codecs/isac/main/source/*.[ch]'
  'src/modules/audio_coding/codecs/ilbc/*.[ch]'
)
# The helpers the two coders call, and no others.
for name in auto_corr_to_refl_coef auto_correlation copy_set_operations cross_correlation \
  division_operations downsample_fast filter_ar_fast_q12 filter_ma_fast_q12 \
  ilbc_specific_functions levinson_durbin min_max_operations refl_coef_to_lpc spl_init \
  splitting_filter vector_scaling_operations; do
  members+=("src/common_audio/signal_processing/$name.c")
done
patterns=()
for member in "${members[@]}"; do patterns+=("*/$member"); done

staging="$dir/$package.partial"
rm -rf "$staging"
mkdir -p "$staging"
tar -xf "$orig" -C "$staging" --strip-components=1 --wildcards --no-wildcards-match-slash \
  --exclude='*/audio_encoder_*' --exclude='*/audio_decoder_*' "${patterns[@]}" >>"$log" 2>&1 ||
  fail "its upstream tarball lacks the coders' files"
mv "$staging" "$dir/$package"
rm -rf "$work/lists" "$work/cache"
echo "setup: unpacked the iSAC and iLBC coders of $(basename "$dsc" .dsc) into $dir/$package"
