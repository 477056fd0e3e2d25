#!/usr/bin/env bash
# The preset tests once more with the temporary folders on a tmpfs mount. A tmpfs lists a folder's entries in
# another order than ext4 does, so a test that counts on the order of a directory walk fails here.
#
#     tools/ci/tmpfs.sh [BUILD]     the preset tests of BUILD (default: build/, as tools/test.sh leaves it)
#
# Uses a writable tmpfs that is already mounted (/dev/shm often is one), or mounts one when run as root;
# fails when neither works.
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${1:-build}
if [ ! -f "$build/CTestTestfile.cmake" ]; then
    echo "tmpfs: no test build in $build; build it first (tools/test.sh does)" >&2
    exit 1
fi

# Of mounts stacked on one folder findmnt lists each, the one on top last.
is_tmpfs() {
    [ "$(findmnt -n -o FSTYPE -T "$1" 2> /dev/null | tail -n 1)" = "tmpfs" ]
}

mounted=""
folder=""
cleanup() {
    [ -n "$folder" ] && rm -rf "$folder"
    if [ -n "$mounted" ]; then
        umount "$mounted" && rmdir "$mounted"
    fi
}
trap cleanup EXIT

# A folder of our own on a writable tmpfs mount, /dev/shm first; the kernel's own mounts are left alone.
while read -r target; do
    if [ -d "$target" ] && [ -w "$target" ] && candidate=$(mktemp -d "$target/vantrel-tmpfs.XXXXXX" 2> /dev/null); then
        if is_tmpfs "$candidate"; then
            folder=$candidate
            break
        fi
        rmdir "$candidate"
    fi
done < <(findmnt -n -l -t tmpfs -o TARGET,OPTIONS \
    | awk '$2 ~ /(^|,)rw(,|$)/ && $1 !~ /^\/(sys|proc)(\/|$)/ { print ($1 == "/dev/shm" ? 0 : 1), $1 }' \
    | sort -n | cut -d' ' -f2-)

if [ -z "$folder" ]; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "tmpfs: no writable tmpfs is mounted, and mounting one needs root" >&2
        exit 1
    fi
    mounted=$(mktemp -d "$(cd "$build" && pwd)/tmpfs-mount.XXXXXX")
    if ! mount -t tmpfs -o size=512m,mode=1777 vantrel-tmpfs "$mounted"; then
        rmdir "$mounted"
        mounted=""
        echo "tmpfs: no writable tmpfs is mounted, and mounting one failed" >&2
        exit 1
    fi
    folder=$(mktemp -d "$mounted/vantrel-tmpfs.XXXXXX")
fi

if ! is_tmpfs "$folder"; then
    echo "tmpfs: $folder is not on a tmpfs" >&2
    exit 1
fi

echo "tmpfs: temporary folders in $folder"
# The test fixtures make their folders in JUCE's temporary folder, which follows TMPDIR.
TMPDIR=$folder tools/with-display.sh ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" \
    --timeout 900 -R 'Preset|TemporaryFolder\.'
