# Sourced by the scripts that run the built programs: where the build folder and each program
# are. The build folder is MARIVOLEN_BUILD_DIR, else build/ at the top of the repository.
#
#   source scripts/programs.sh
#   devsim=$(marivolen_program marivolen-devsim) || exit 2

marivolen_build_dir() {
    local top
    top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
    echo "${MARIVOLEN_BUILD_DIR:-$top/build}"
}

# Prints the path of a built program; fails with a message naming it when it is not built.
marivolen_program() {
    local name=$1 build path
    build=$(marivolen_build_dir)
    case "$name" in
    marivolen) path=$build/src/app/marivolen ;;
    marivolen-cli) path=$build/src/cli/marivolen-cli ;;
    marivolen-devsim) path=$build/src/devsim/marivolen-devsim ;;
    scanbench | transferbench) path=$build/bench/$name ;;
    *) path=$build/$name ;;
    esac
    if [[ ! -x "$path" ]]; then
        echo "$name not found in $build; build first (scripts/build.sh)" >&2
        return 1
    fi
    echo "$path"
}
