# Runs Orca with the text files it writes opened line-buffered. Orca never flushes its debug
# log and must be stopped with SIGKILL, so without this its log would end wherever the last
# full buffer did.
import builtins
import runpy
import sys

_open = builtins.open


def open_line_buffered(file, mode="r", buffering=-1, *args, **kwargs):
    if buffering == -1 and "b" not in mode and ("w" in mode or "a" in mode):
        buffering = 1
    return _open(file, mode, buffering, *args, **kwargs)


builtins.open = open_line_buffered
sys.argv = ["orca"] + sys.argv[1:]
runpy.run_path("/usr/bin/orca", run_name="__main__")
