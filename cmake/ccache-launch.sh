#!/bin/sh
# Runs a compile through ccache, except the making of a precompiled header: the header records
# the folder it was made in, and one taken from the cache for a clone in another folder makes
# every file compiled against it include its headers twice. Made here, it is always this
# folder's; the files compiled against it are still cached.
ccache="$1"
shift
for argument in "$@"; do
    case "$argument" in
    *.gch) exec "$@" ;;
    esac
done
exec "$ccache" "$@"
