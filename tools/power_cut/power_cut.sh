#!/usr/bin/env bash
# A real power-cut check of the project store, run by hand as root (never in
# CI): korvi-invoke saves a chapter, a note and the book's metadata over and
# over on an ext4 disk image mounted through a loop device, while the image
# is copied at random instants. The image lives on an XFS file system (itself
# a loop-mounted image), where `cp --reflink=always` copies it in one step: a
# copy is the disk as a power cut at that instant would leave it. Each copy is
# repaired with `e2fsck -fy`, as the boot after a power cut would, and then
# read with debugfs: every file must be whole, and no older than the last
# save that had answered before the copy began.
#
#   sudo bash tools/power_cut/power_cut.sh BUILD_DIR [CUTS] [journal|nojournal|both]
#
# Needs e2fsprogs and xfsprogs (mkfs.xfs), util-linux (losetup) and python3.
# Prints one line per kind of disk: cuts, cuts with a fault, and the faults.
set -euo pipefail

build_dir=$(realpath "${1:?usage: power_cut.sh BUILD_DIR [CUTS] [journal|nojournal|both]}")
cuts=${2:-40}
kinds=${3:-both}
invoke="$build_dir/korvi-invoke"
[ "$(id -u)" = 0 ] || { echo "run as root: loop devices and mounts" >&2; exit 2; }
[ -x "$invoke" ] || { echo "no $invoke: build first" >&2; exit 2; }
for tool in mkfs.xfs mkfs.ext4 e2fsck debugfs losetup python3; do
  command -v "$tool" > /dev/null || { echo "missing $tool" >&2; exit 2; }
done

work=$(mktemp -d /var/tmp/korvi-power-cut-XXXXXX)
xfs_loop="" ext4_loop="" saver=""
cleanup() {
  if [ -n "$saver" ]; then
    touch "$work/stop"
    wait "$saver" 2> /dev/null || true
  fi
  mountpoint -q "$work/disk" && umount "$work/disk"
  [ -n "$ext4_loop" ] && losetup -d "$ext4_loop"
  mountpoint -q "$work/xfs" && umount "$work/xfs"
  [ -n "$xfs_loop" ] && losetup -d "$xfs_loop"
  rm -rf "$work"
}
trap cleanup EXIT

# The XFS file system that takes the atomic copies.
truncate -s 4G "$work/xfs.img"
mkfs.xfs -q -m reflink=1 "$work/xfs.img"
xfs_loop=$(losetup -f --show "$work/xfs.img")
mkdir -p "$work/xfs" "$work/disk"
mount "$xfs_loop" "$work/xfs"

# The saves: one round saves the chapter, the note and the metadata, each
# with the round's number, and writes the number to the host's log only once
# the command has answered.
save_loop() {
  local home=$1 log=$2 book="$1/book" n=0 filler
  filler=$(head -c 20000 /dev/zero | tr '\0' 'w')
  HOME=$home "$invoke" create_project "{\"title\":\"Book\",\"authorName\":\"Ann\",\"path\":\"$book\"}" > /dev/null
  HOME=$home "$invoke" save_note "{\"args\":{\"projectPath\":\"$book\",\"id\":\"n1\",\"title\":\"Ann\",\"category\":\"character\",\"content\":\"note 0\"}}" > /dev/null
  echo "0" >> "$log"
  while [ ! -e "$work/stop" ]; do
    n=$((n + 1))
    HOME=$home "$invoke" save_chapter "{\"projectPath\":\"$book\",\"entryType\":\"chapter\",\"fileName\":\"01-chapter-one\",\"content\":\"chapter $n $filler\"}" > /dev/null || exit 1
    HOME=$home "$invoke" save_note "{\"args\":{\"projectPath\":\"$book\",\"id\":\"n1\",\"title\":\"Ann\",\"category\":\"character\",\"content\":\"note $n\"}}" > /dev/null || exit 1
    HOME=$home "$invoke" update_project_metadata "{\"args\":{\"projectPath\":\"$book\",\"title\":\"Book $n\"}}" > /dev/null || exit 1
    echo "$n" >> "$log"
  done
}

# The round a file's text shows (-1: not a whole file of ours).
check_copy() {
  local image=$1 answered=$2
  local dir
  dir=$(mktemp -d "$work/read-XXXXXX")
  for file in korvi.json chapters/01-chapter-one.json notes/n1.json; do
    debugfs -R "dump /home/book/$file $dir/$(basename "$file")" "$image" > /dev/null 2>&1 || true
  done
  python3 - "$dir" "$answered" << 'EOF'
import json, re, sys, os
folder, answered = sys.argv[1], int(sys.argv[2])
faults = []
for name, pattern in (("korvi.json", None), ("01-chapter-one.json", r"chapter (\d+) "),
                      ("n1.json", None)):
    path = os.path.join(folder, name)
    if not os.path.exists(path):
        faults.append(name + " missing")
        continue
    try:
        value = json.load(open(path, encoding="utf-8"))
    except Exception:
        faults.append(name + " torn")
        continue
    if name == "korvi.json":
        m = re.fullmatch(r"Book(?: (\d+))?", str(value.get("title"))) if isinstance(value, dict) else None
    elif name == "n1.json":
        m = re.fullmatch(r"note (\d+)", str(value.get("content"))) if isinstance(value, dict) else None
    elif isinstance(value, dict) and value.get("type") == "doc":
        m = re.match("()", "")  # the chapter as the project was made
    else:
        m = re.match(pattern, value if isinstance(value, str) else "")
    if not m:
        faults.append(name + " holds other text")
        continue
    round_ = int(m.group(1) or 0)
    if round_ < answered:
        faults.append("%s older (%d < %d)" % (name, round_, answered))
print("; ".join(faults))
EOF
  rm -rf "$dir"
}

run_kind() {
  local kind=$1 features=""
  [ "$kind" = nojournal ] && features="-O ^has_journal"
  local image="$work/xfs/ext4.img" log="$work/answered-$kind.log"
  rm -f "$image" "$work"/xfs/cut-*.img "$log"
  truncate -s 512M "$image"
  # shellcheck disable=SC2086
  mkfs.ext4 -q $features "$image"
  ext4_loop=$(losetup -f --show --direct-io=on "$image" 2> /dev/null || losetup -f --show "$image")
  mount "$ext4_loop" "$work/disk"
  mkdir -p "$work/disk/home"
  : > "$log"
  save_loop "$work/disk/home" "$log" &
  saver=$!
  until [ -s "$log" ]; do sleep 0.05; done
  local answered=()
  for ((k = 0; k < cuts; k++)); do
    sleep "0.$((RANDOM % 400 + 50))"
    kill -0 "$saver" 2> /dev/null || { echo "the save loop stopped" >&2; exit 1; }
    answered[k]=$(tail -n 1 "$log")
    cp --reflink=always "$image" "$work/xfs/cut-$k.img"
  done
  # The loop ends after its round, so that no command holds the disk.
  touch "$work/stop"
  wait "$saver" 2> /dev/null || true
  saver=""
  rm -f "$work/stop"
  umount "$work/disk"
  losetup -d "$ext4_loop"
  ext4_loop=""

  local faulty=0 summary=""
  for ((k = 0; k < cuts; k++)); do
    local copy="$work/xfs/cut-$k.img"
    e2fsck -fy "$copy" > /dev/null 2>&1 || true
    local faults
    faults=$(check_copy "$copy" "${answered[k]}")
    if [ -n "$faults" ]; then
      faulty=$((faulty + 1))
      summary+="  cut $k (round ${answered[k]} answered): $faults"$'\n'
    fi
    rm -f "$copy"
  done
  echo "ext4 $kind: $cuts cuts, $(tail -n 1 "$log") rounds saved, $faulty with a fault"
  printf '%s' "$summary"
}

case "$kinds" in
  both) run_kind journal; run_kind nojournal ;;
  journal | nojournal) run_kind "$kinds" ;;
  *) echo "unknown kind: $kinds" >&2; exit 2 ;;
esac
