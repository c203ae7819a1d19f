# fish completion for tolvar-split

set -l commands split join verify repair analyze

# The files that can start a chunk series (FILE.000, FILE.001, FILE.1) and the
# folders on the way to them.
function __tolvar_split_first_chunks
    set -l token (commandline -ct)
    # Each candidate may carry a tab and a description.
    __fish_complete_path $token | string match -r -- '^.*(?:/|\.000|\.001|\.1)(?:\t.*)?$'
end

function __tolvar_split_takes_first_chunk
    __fish_seen_subcommand_from join verify repair; or begin
        __fish_seen_subcommand_from analyze; and __fish_contains_opt join
    end
end

complete -c tolvar-split -f
complete -c tolvar-split -n "not __fish_seen_subcommand_from $commands" -s h -l help -d 'Show the help and exit'
complete -c tolvar-split -n "not __fish_seen_subcommand_from $commands" -s V -l version -d 'Show the version and exit'
complete -c tolvar-split -n "not __fish_seen_subcommand_from $commands" -a split -d 'Split FILE, or standard input (-), into numbered chunks'
complete -c tolvar-split -n "not __fish_seen_subcommand_from $commands" -a join -d 'Join the chunk series that starts at FIRST_CHUNK'
complete -c tolvar-split -n "not __fish_seen_subcommand_from $commands" -a verify -d 'Check the chunks of a series against its checksum file'
complete -c tolvar-split -n "not __fish_seen_subcommand_from $commands" -a repair -d 'Rebuild missing or damaged chunks from the PAR2 files'
complete -c tolvar-split -n "not __fish_seen_subcommand_from $commands" -a analyze -d 'Show what a split would make, or count a chunk series'

set -l sized "__fish_seen_subcommand_from split analyze; and not __fish_contains_opt join"
complete -c tolvar-split -n "__fish_seen_subcommand_from $commands" -s h -l help -d 'Show the help of the command and exit'
complete -c tolvar-split -n "__fish_seen_subcommand_from split join" -s d -l dest -x -a '(__fish_complete_directories)' -d 'Destination folder'
complete -c tolvar-split -n $sized -s s -l size -x -d 'Chunk size: KiB, or a number with K, M, G, T, KB, MB, GB or TB'
complete -c tolvar-split -n $sized -s p -l preset -x -a '1.44\t"1413 KiB" 1.2\t"1178 KiB" 720\t"706 KiB" 360\t"353 KiB" fat32\t"4,294,963,200 bytes" cd\t"700 MiB" dvd\t"4,480 MiB" email\t"17 MiB"' -d 'Preset chunk size'
complete -c tolvar-split -n $sized -s n -l number -x -d 'Split into N parts of one size'
complete -c tolvar-split -n "__fish_seen_subcommand_from split" -l name -x -d 'Name of the chunks when FILE is -'
complete -c tolvar-split -n "__fish_seen_subcommand_from split" -l plain -d 'Plain chunk numbers (FILE.1), not FILE.001'
complete -c tolvar-split -n "__fish_seen_subcommand_from split" -l batch -d 'Write the join batch script FILE.bat'
complete -c tolvar-split -n "__fish_seen_subcommand_from split" -l script -d 'Write the POSIX shell script FILE.sh'
complete -c tolvar-split -n "__fish_seen_subcommand_from split" -l checksum -d 'Write FILE.sha256 beside the chunks'
complete -c tolvar-split -n "__fish_seen_subcommand_from split" -l recovery -x -d 'Write PAR2 files that rebuild any N lost chunks'
complete -c tolvar-split -n "__fish_seen_subcommand_from split join" -s y -l yes -d 'Answer OK to every insert-disk prompt'
complete -c tolvar-split -n "__fish_seen_subcommand_from split join" -s q -l quiet -d 'Show no progress and no result, only errors'
complete -c tolvar-split -n "__fish_seen_subcommand_from repair" -s q -l quiet -d 'Show no progress'
complete -c tolvar-split -n "__fish_seen_subcommand_from join" -s o -l output -r -F -d 'The joined file; - is standard output'
complete -c tolvar-split -n "__fish_seen_subcommand_from join" -l delete -d 'Delete the chunks after a successful join'
complete -c tolvar-split -n "__fish_seen_subcommand_from join" -l no-verify -d 'Do not check the chunks against a checksum file'
complete -c tolvar-split -n "__fish_seen_subcommand_from join" -l allow-short -d 'Join even when a chunk other than the last is short'
complete -c tolvar-split -n "__fish_seen_subcommand_from analyze" -l join -d 'Count the chunk series that starts at FILE'

complete -c tolvar-split -n "__fish_seen_subcommand_from split analyze; and not __tolvar_split_takes_first_chunk" -F
complete -c tolvar-split -n __tolvar_split_takes_first_chunk -a '(__tolvar_split_first_chunks)'
