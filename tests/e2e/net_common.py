"""What the network scripts share: the checks before a run, the frame of their main() (the
program copied to a temporary folder, two displays, the failure reported with the windows
and both copies' output), and the steps of a game between two copies: the proposal
accepted, the colours learnt from the start position, moves clicked on the board.
"""
import os
import shutil
import subprocess
import tempfile

from e2e_common import Display, Failure, check, wait_until
from full_game import legal, flips, EMPTY, BLACK, WHITE, SQUARE, BOARD_X, BOARD_Y, POPUP_OK


def skip_reason(tools=("Xvfb", "xdotool", "import", "ip", "unshare", "nsenter")):
    """Why a network script cannot run here, or None."""
    for tool in tools:
        if shutil.which(tool) is None:
            return "%s is not installed" % tool
    if os.environ.get("QUORVEL_PRIVATE_NET") != "1":
        return "run inside tools/netns-run (QUORVEL_PRIVATE_NET=1)"
    return None


def run_pair(source, prefix, nets, session, errors=(Failure,), report=None,
             cleanup=None):
    """Copies the program in source to a temporary folder and runs session(displays,
    program_dir, tmp) with two displays; on a failure prints what the displays showed and
    both copies' output (then report(), if given). Then calls cleanup(), if given, and
    closes the displays and nets."""
    displays = []
    with tempfile.TemporaryDirectory(prefix=prefix) as tmp:
        program_dir = os.path.join(tmp, "quorvel")
        shutil.copytree(source, program_dir, symlinks=True)
        try:
            displays = [Display(), Display()]
            session(displays, program_dir, tmp)
        except errors as e:
            print("FAILED: %s" % e)
            for d in displays:
                print("windows on %s: %s" % (d.name, d.windows()))
            for name in ("alice", "bob"):
                path = os.path.join(tmp, name + ".log")
                if os.path.exists(path):
                    with open(path, errors="replace") as f:
                        print("%s's output:\n%s" % (name, f.read()[-2000:]))
            if report:
                report()
            return 1
        finally:
            if cleanup:
                cleanup()
            for d in displays:
                d.close()
            nets.close()
    print("passed")
    return 0


class HeldNamespaces:
    """Network namespaces, one per name, each held open by a sleeping process; a subclass
    joins them in connect(). Set-up that fails ends the holders again: they would keep the
    test's output open, and ctest waiting on it."""

    def __init__(self, names):
        self.holders = {n: subprocess.Popen(["unshare", "--net", "sleep", "3600"]) for n in names}
        try:
            wait_unshared(self.holders)
            self.connect()
        except BaseException:
            self.close()
            raise

    def connect(self):
        pass

    def enter(self, name):
        return ["nsenter", "--net=/proc/%d/ns/net" % self.holders[name].pid, "--"]

    def close(self):
        for proc in self.holders.values():
            proc.kill()
            proc.wait()


def wait_unshared(holders):
    """Waits until each holder process (unshare --net sleep ...) is in a network namespace
    of its own; OSError when one could not make it."""
    own = os.readlink("/proc/self/ns/net")

    def unshared(proc):
        try:
            return os.readlink("/proc/%d/ns/net" % proc.pid) != own
        except OSError:
            return False
    for side, proc in holders.items():
        try:
            wait_until(lambda: proc.poll() is not None or unshared(proc),
                       "%s's network namespace" % side, seconds=10)
        except Failure as e:
            raise OSError(str(e))
        if proc.poll() is not None:
            raise OSError("unshare --net failed")


def wait_board(copy, palette, want, seconds=30):
    try:
        return wait_until(lambda: copy.board(palette) == want and want, "%s's board" % copy.name, seconds)
    except Failure as e:
        raise Failure("%s: it differs:\n%s\nexpected\n%s" % (e, copy.board(palette), want))


def apply(board, col, row, side):
    """The move on a copy of the board (the rules of full_game's reader)."""
    other = WHITE if side == BLACK else BLACK
    b = [line[:] for line in board]
    b[row][col] = side
    for dc, dr in ((-1, -1), (0, -1), (1, -1), (-1, 0), (1, 0), (-1, 1), (0, 1), (1, 1)):
        c, r, run_ = col + dc, row + dr, []
        while 0 <= c < 8 and 0 <= r < 8 and b[r][c] == other:
            run_.append((c, r))
            c, r = c + dc, r + dr
        if run_ and 0 <= c < 8 and 0 <= r < 8 and b[r][c] == side:
            for cc, rr in run_:
                b[rr][cc] = side
    return b


def accept_proposal(joiner, displays, seconds):
    """The joiner confirms the host's proposal; the pages close on every display."""
    proposal = joiner.wait_title("New game of Quorvel", seconds)
    joiner.click_popup(proposal, POPUP_OK)
    for d in displays:
        d.wait_window(400, 287, 10, present=False)
        d.wait_still("the board after the proposal")


def start_position(copy):
    """The colours learnt from the start position on copy's board, and that board."""
    shot = copy.display.screenshot()

    def at(col, row):
        return shot.mean(copy.origin[0] + BOARD_X + col * SQUARE + SQUARE // 2,
                         copy.origin[1] + BOARD_Y + row * SQUARE + SQUARE // 2)
    palette = {EMPTY: at(0, 0), BLACK: at(4, 3), WHITE: at(3, 3)}
    board = copy.board(palette)
    check(sum(v != EMPTY for line in board for v in line) == 4, "start position not found")
    return palette, board


def click_square(copy, col, row):
    copy.click((BOARD_X + col * SQUARE + SQUARE // 2, BOARD_Y + row * SQUARE + SQUARE // 2))


def play_best(black, white, palette, board, turns):
    """turns moves, black first, each the one that turns the most discs, clicked on the
    mover's board and checked on both boards; returns the board after them."""
    for turn in range(turns):
        mover, side = (black, BLACK) if turn % 2 == 0 else (white, WHITE)
        squares = legal(board, side)
        check(squares, "no legal move for %s" % mover.name)
        col, row = max(squares, key=lambda s: flips(board, s[0], s[1], side))
        click_square(mover, col, row)
        board = apply(board, col, row, side)
        for c in (black, white):
            wait_board(c, palette, board)
    return board
