"""The headless bot as an operator of a real ADC hub (uhub), with a real ncdc.

uhub checks the login itself (the CID against the PID by Tiger, the password
against its account database), relays every user's INF and carries out the
`!kick` an operator says in main chat. ncdc (in a private tmux server, as in
test_real_clients) joins as an ordinary user, whom the bot lists with the
fields ncdc announced and kicks by a tag pattern. A raw ADC connection of the
test's own plays a second operator: it reads what the hub relays and asks the
bot for `%info` by private message, which ncdc cannot script. Over TLS
(`adcs://`) uhub shows a throwaway certificate, which the bot trusts on first
use or by the keyprint in its address.
"""

import base64
import ctypes
import ctypes.util
import os
import re
import shutil
import socket
import subprocess
import tempfile
import time
import unittest

from harness import DEADLINE, HeadlessBot, read_ini
from test_real_clients import MODE_TEXTS, TOOLS, WAIT, RealClientTestCase, Terminals, wait_until
from test_tls import make_certificate

UHUB = shutil.which("uhub")
UHUB_PASSWD = shutil.which("uhub-passwd")
AUTH_PLUGIN = "/usr/lib/uhub/mod_auth_sqlite.so"
GCRY_MD_TIGER1 = 306  # libgcrypt's number for Tiger as ADC hashes it


def tiger(data):
    """ADC's Tiger hash, from the same libgcrypt the program uses."""
    library = ctypes.CDLL(ctypes.util.find_library("gcrypt") or "libgcrypt.so.20")
    library.gcry_check_version(None)
    digest = ctypes.create_string_buffer(24)
    library.gcry_md_hash_buffer(GCRY_MD_TIGER1, digest, data, len(data))
    return digest.raw


def base32(data):
    return base64.b32encode(data).decode().rstrip("=")


def unbase32(text):
    return base64.b32decode(text + "=" * (-len(text) % 8))


def escape(text):
    return text.replace("\\", "\\\\").replace(" ", "\\s").replace("\n", "\\n")


def unescape(text):
    return re.sub(r"\\(.)", lambda m: {"s": " ", "n": "\n"}.get(m.group(1), m.group(1)), text)


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class UhubHub:
    """uhub on a free loopback port, with the accounts given; stop() ends it."""

    def __init__(self, accounts, tls=None):
        self.directory = tempfile.mkdtemp(prefix="varnek-uhub-")
        database = os.path.join(self.directory, "users.db")
        subprocess.run([UHUB_PASSWD, database, "create"], check=True, capture_output=True, timeout=DEADLINE)
        for nick, password, credentials in accounts:
            subprocess.run([UHUB_PASSWD, database, "add", nick, password, credentials], check=True,
                           capture_output=True, timeout=DEADLINE)
        plugins = os.path.join(self.directory, "plugins.conf")
        with open(plugins, "w", encoding="utf-8") as out:
            out.write(f'plugin {AUTH_PLUGIN} "file={database}"\n')
        self.port = free_port()
        config = os.path.join(self.directory, "uhub.conf")
        with open(config, "w", encoding="utf-8") as out:
            out.write(f"server_bind_addr=127.0.0.1\nserver_port={self.port}\nfile_plugins={plugins}\n"
                      "hub_name=Test ADC hub\n")
            if tls:
                certificate, key = tls
                out.write(f"tls_enable=yes\ntls_require=yes\ntls_certificate={certificate}\n"
                          f"tls_private_key={key}\n")
        self.output = open(os.path.join(self.directory, "output.txt"), "wb")
        self.process = subprocess.Popen([UHUB, "-c", config], stdout=self.output, stderr=subprocess.STDOUT)
        end = time.monotonic() + DEADLINE
        while time.monotonic() < end:
            try:
                socket.create_connection(("127.0.0.1", self.port), timeout=1).close()
                return
            except OSError:
                if self.process.poll() is not None:
                    break
                time.sleep(0.05)
        self.stop()
        raise AssertionError("uhub did not start listening")

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(DEADLINE)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.output.close()
        shutil.rmtree(self.directory, ignore_errors=True)


class AdcClient:
    """A raw ADC client: logs in (with a password when given) and reads lines with deadlines."""

    def __init__(self, port, nick, password=None, version="ncdc 1.23.1"):
        self.socket = socket.create_connection(("127.0.0.1", port), timeout=DEADLINE)
        self.buffer = b""
        self.received = []
        pid = os.urandom(24)
        self.send("HSUP ADBASE ADTIGR")
        self.sid = self.expect(r"^ISID (\S{4})$").group(1)
        self.send(f"BINF {self.sid} ID{base32(tiger(pid))} PD{base32(pid)} NI{escape(nick)} SS1024 SL2 HN1 HR0 HO0 "
                  f"VE{escape(version)} SUTCP4 I40.0.0.0")
        if password is not None:
            salt = unbase32(self.expect(r"^IGPA (\S+)$").group(1))
            self.send(f"HPAS {base32(tiger(password.encode() + salt))}")
        self.expect(rf"^BINF {self.sid} ")

    def send(self, line):
        self.socket.sendall(line.encode() + b"\n")

    def expect(self, pattern, deadline=DEADLINE):
        """The first line from now on that matches the regex; lines read before it are kept in `received`."""
        regex = re.compile(pattern)
        end = time.monotonic() + deadline
        while True:
            while b"\n" in self.buffer:
                line, self.buffer = self.buffer.split(b"\n", 1)
                text = line.decode("utf-8", "replace")
                self.received.append(text)
                match = regex.search(text)
                if match:
                    return match
            remaining = end - time.monotonic()
            if remaining <= 0:
                raise AssertionError(f"no line matching {pattern!r}; received: {self.received[-20:]!r}")
            self.socket.settimeout(remaining)
            try:
                data = self.socket.recv(65536)
            except socket.timeout:
                continue
            if not data:
                raise AssertionError(f"closed before a line matching {pattern!r}; received: {self.received[-20:]!r}")
            self.buffer += data

    def read_waiting(self):
        """Takes the lines the hub has sent by now into `received`, without waiting for more."""
        self.socket.setblocking(False)
        try:
            while True:
                data = self.socket.recv(65536)
                if not data:
                    break
                self.buffer += data
        except BlockingIOError:
            pass
        finally:
            self.socket.setblocking(True)
        while b"\n" in self.buffer:
            line, self.buffer = self.buffer.split(b"\n", 1)
            self.received.append(line.decode("utf-8", "replace"))

    def announced(self, sid):
        """The fields that user has announced so far, INF merged on INF as the hub relayed them."""
        fields = {}
        for line in self.received:
            words = line.split(" ")
            if words[:2] == ["BINF", sid]:
                fields.update((word[:2], unescape(word[2:])) for word in words[2:])
        return {name: value for name, value in fields.items() if value}

    def close(self):
        self.socket.close()


def shown_fields(announced):
    """What the bot's ":user" should show for a user who announced these ADC fields."""
    name, _, version = announced["VE"].rpartition(" ")
    mode = "A" if any(s in announced.get("SU", "").split(",") for s in ("TCP4", "TCP6")) else "P"
    hubs = "/".join(announced.get(count, "0") for count in ("HN", "HR", "HO"))
    return {
        "Tag": f"<{name} V:{version},M:{mode},H:{hubs},S:{announced['SL']}>",
        "Mode": MODE_TEXTS[mode],
        "Description": announced.get("DE", ""),
        "Email address": announced.get("EM", ""),
        "Exact share size": announced.get("SS", "0") + " B",
        "IP": announced["I4"],
    }


@unittest.skipIf(UHUB is None or UHUB_PASSWD is None or not os.path.exists(AUTH_PLUGIN),
                 "uhub is not installed (scripts/deps.sh --test installs it)")
class AdcHub(RealClientTestCase):
    def setUp(self):
        missing = [tool for tool in TOOLS if shutil.which(tool) is None]
        self.assertEqual(missing, [], "scripts/deps.sh --test installs ncdc and tmux with uhub")
        self.directory = tempfile.mkdtemp(prefix="varnek-adc-")
        self.addCleanup(shutil.rmtree, self.directory, True)
        self.hub = UhubHub([("Guard", "secret", "op"), ("Boss", "bosspw", "op")])
        self.addCleanup(self.hub.stop)
        # Cleanups run in reverse: the bot and the clients, then the hub and the files.
        self.terminals = Terminals(self.directory)
        self.addCleanup(self.terminals.close)

    def client(self, nick, password=None, version="ncdc 1.23.1"):
        client = AdcClient(self.hub.port, nick, password, version)
        self.addCleanup(client.close)
        return client

    def test_the_operator_bot_lists_answers_and_kicks_a_real_client_on_an_adc_hub(self):
        bot = HeadlessBot({"Dns": f"adc://127.0.0.1:{self.hub.port}", "Username": "Guard", "Password": "secret",
                           "Connect": 1, "Detections": 1, "KickTag": 1, "Stamps": 0},
                          {"Tag patterns": ["*ncdc*S:7>"]})
        self.addCleanup(bot.cleanup)
        bot.wait_line(r"^status\t.*Logged in to the ADC hub as an operator$")

        boss = self.client("Boss", "bosspw")
        guard = re.search(r"^BINF (\S{4}) .*\bNIGuard\b", "\n".join(boss.received), re.M).group(1)

        def info(nick, listed):
            """The bot's private answer to Boss's %info, once it shows nick listed or not."""
            end = time.monotonic() + WAIT
            while True:
                boss.send(f"EMSG {boss.sid} {guard} %info\\s{nick} PM{boss.sid}")
                reply = unescape(boss.expect(rf"^EMSG {guard} {boss.sid} ([^ ]+) PM{guard}$").group(1))
                if ("Not found" not in reply) == listed:
                    return reply
                self.assertLess(time.monotonic(), end, f"%info {nick}: {reply}")
                time.sleep(0.2)

        # A real ncdc joins over ADC and shares a file: the bot lists it with the fields ncdc itself announced.
        share = os.path.join(self.directory, "share")
        os.makedirs(share)
        with open(os.path.join(share, "file.bin"), "wb") as file:
            file.write(b"x" * 5000)
        self.start_ncdc("ncdc1", f"adc://127.0.0.1:{self.hub.port}", share)
        # ncdc announces only hashed files, and its hashing starts a little after the share is added: until a
        # login of ncdc's announces the file, it logs in again.
        end = time.monotonic() + WAIT
        while True:
            joined = boss.expect(r"^BINF (\S{4}) .*\bNIncdc1\b", WAIT)
            if re.search(r"\bSS5000\b", joined.string):
                break
            self.assertLess(time.monotonic(), end, "ncdc never announced its share")
            time.sleep(1)
            self.terminals.type("ncdc1", "/reconnect")
        ncdc = joined.group(1)
        last = {}

        def agrees():
            boss.read_waiting()
            last["expected"] = shown_fields(boss.announced(ncdc))
            last["shown"] = self.user_information(bot, "ncdc1")
            return all(last["shown"].get(label) == value for label, value in last["expected"].items())

        try:
            wait_until(agrees, "the bot showing ncdc1 as ncdc announced itself")
        except AssertionError as error:
            raise AssertionError(f"{error}: {last}") from None
        self.assertEqual(last["shown"]["Username"], "ncdc1")
        self.assertEqual((last["shown"]["Description"], last["shown"]["Exact share size"]), ("ncdc user", "5000 B"))
        self.assertRegex(last["shown"]["Tag"], r"^<ncdc V:[0-9.]+,M:[AP],H:\d+/\d+/\d+,S:\d+>$")

        # %info by private message from the second operator: answered privately with the share and the tag.
        reply = info("ncdc1", True)
        self.assertIn(f"Tag: {last['shown']['Tag']}", reply)
        self.assertIn("Exact share size: 5000 B", reply)

        # Seven upload slots make ncdc's tag a forbidden one: the bot says the hub's kick, and the hub removes ncdc.
        self.terminals.type("ncdc1", "/set slots 7")
        bot.wait_line(r"^chat\t.*ncdc1 has forbidden tag: <ncdc V:[0-9.]+,M:[AP],H:\d+/\d+/\d+,S:7>$", WAIT)
        boss.expect(rf"^IQUI {ncdc} (?:.* )?DI", WAIT)
        wait_until(lambda: self.user_information(bot, "ncdc1") == {}, "the bot dropping ncdc1 from its list")
        self.assertEqual(info("ncdc1", False), "Not found: ncdc1")
        self.assertTrue(bot.running())
        self.assertFalse(any("*** Disconnected" in line for line in bot.lines))

        # The private ID made for this hub was written at once: it is kept even by a bot killed without a save.
        bot.process.kill()
        bot.process.wait()
        self.assertRegex(read_ini(bot.directory), r"\r\nAdcPid=[A-Z2-7]{39}\r\n")

    def test_a_tag_made_of_fields_no_real_client_sends_is_read_and_kicked(self):
        bot = HeadlessBot({"Dns": f"adc://127.0.0.1:{self.hub.port}", "Username": "Guard", "Password": "secret",
                           "Connect": 1, "Detections": 1, "KickTag": 1, "Stamps": 0},
                          {"Tag patterns": ["*evilclient*"]})
        self.addCleanup(bot.cleanup)
        bot.wait_line(r"^status\t.*Logged in to the ADC hub as an operator$")
        boss = self.client("Boss", "bosspw")
        # A client name of its own and an active mode: what the scripted client says and ncdc does not.
        evil = self.client("evil", version="evilclient 6.6")
        bot.wait_line(r"^chat\t.*evil has forbidden tag: <evilclient V:6\.6,M:A,H:1/0/0,S:2>$")
        boss.expect(rf"^IQUI {evil.sid} (?:.* )?DI")
        self.assertTrue(bot.running())


def keyprint(fingerprint):
    """The keyprint of an address for the certificate of this fingerprint (hexadecimal pairs)."""
    return "SHA256/" + base32(bytes.fromhex(fingerprint.replace(":", "")))


@unittest.skipIf(UHUB is None or UHUB_PASSWD is None or not os.path.exists(AUTH_PLUGIN),
                 "uhub is not installed (scripts/deps.sh --test installs it)")
class AdcsHub(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.directory = tempfile.mkdtemp(prefix="varnek-adcs-")
        cls.certificate = make_certificate(cls.directory, "hub")
        cls.other = make_certificate(cls.directory, "other")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.directory, ignore_errors=True)

    def setUp(self):
        self.hub = UhubHub([("Guard", "secret", "op")], tls=self.certificate[:2])
        self.addCleanup(self.hub.stop)

    def start_bot(self, address):
        bot = HeadlessBot({"Dns": address, "Username": "Guard", "Password": "secret", "Connect": 1, "Stamps": 0})
        self.addCleanup(bot.cleanup)
        return bot

    def test_the_first_certificate_is_trusted_and_the_bot_logs_in_over_tls(self):
        bot = self.start_bot(f"adcs://127.0.0.1:{self.hub.port}")
        bot.wait_line(rf"^status\t.*Trusting the certificate of the hub 127\.0\.0\.1:{self.hub.port} "
                      rf"on first use: {self.certificate[2]}$")
        bot.wait_line(r"^status\t.*Logged in to the ADC hub as an operator$")

    def test_the_keyprint_names_the_one_certificate_the_bot_accepts(self):
        right = keyprint(self.certificate[2])
        bot = self.start_bot(f"adcs://127.0.0.1:{self.hub.port}/?kp={right}")
        bot.wait_line(rf"^status\t.*The certificate of the hub 127\.0\.0\.1:{self.hub.port} matches the keyprint "
                      rf"of its address: {right}$")
        bot.wait_line(r"^status\t.*Logged in to the ADC hub as an operator$")
        bot.stop()
        self.assertIn(f"\r\n127.0.0.1:{self.hub.port}={self.certificate[2]}\r\n", read_ini(bot.directory))

        wrong = keyprint(self.other[2])
        bot = self.start_bot(f"adcs://127.0.0.1:{self.hub.port}/?kp={wrong}")
        bot.wait_line(r"^chat\t.*\*\*\* Error: the hub's certificate does not match the keyprint of its address$")
        bot.wait_line(rf"^status\t.*The certificate of the hub 127\.0\.0\.1:{self.hub.port} does not match the "
                      rf"keyprint of its address: expected {wrong}, offered {right}$")
        bot.wait_line(r"^chat\t.*\*\*\* Disconnected$")
        self.assertTrue(bot.running())
        self.assertFalse(any("Logged in" in line for line in bot.lines))
        self.assertFalse(any("question" in line for line in bot.errors))


if __name__ == "__main__":
    unittest.main()
