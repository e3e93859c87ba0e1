# Sourced by the whole-tree benchmarks: the Linux kernel source from
# Debian's linux-source package, unpacked once under TMPDIR (or /tmp) as
# $tree, and never changed afterwards. Debian's top-level .gitignore ignores
# every file at the top ("/*", for its packaging repository); that block is
# taken out so that the kernel's own ignore rules apply. The tree is made a
# git repository so that fd and rg read .gitignore files as lnw does.
work=${TMPDIR:-/tmp}/lnw-kernel-bench
tree=$work/linux
if [[ ! -e $work/unpacked ]]; then
  rm -rf "$work"
  mkdir -p "$work"
  tarball=$(ls /usr/src/linux-source-*.tar.xz | sort -V | tail -1)
  echo "Unpacking $tarball into $work ..."
  tar xJf "$tarball" -C "$work"
  mv "$work"/linux-source-* "$tree"
  sed -i '/^# Debian packaging/,$d' "$tree/.gitignore"
  git -C "$tree" init -q
  touch "$work/unpacked"
fi
