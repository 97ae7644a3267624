"""Who may give which bot command, the command log, and the mass-kick guard."""

import os
import re
import unittest

from harness import BotTestCase


def reply(nick, text):
    return re.escape(f"$To: {nick} From: Guard $<Guard> {text}|".encode("latin-1"))


def my_info(nick):
    return f"$MyINFO $ALL {nick} <++ V:0.7,M:A,H:1/0/0,S:2>$ $DSL\x01$$1536$|"


def rank_detections_for_operators(directory):
    with open(os.path.join(directory, "Varnek.ini"), "ab") as ini:
        ini.write(b"[Command ranks]\r\ndetects=operator\r\n")


class CommandRanks(BotTestCase):
    def command_log(self, bot):
        with open(os.path.join(bot.directory, "logs", "commands.txt"), "rb") as log:
            return [line.split(b"\t") for line in log.read().splitlines()]

    def test_a_command_above_the_senders_rank_is_refused_and_both_are_logged(self):
        bot = self.start_bot(extra={"Allowed": 1, "Detections": 1}, lists={"Allowed users": ["helper"]},
                             prepare=rank_detections_for_operators)
        peer = self.log_in(bot)
        peer.send("$OpList boss$$|" + my_info("helper") + my_info("boss") + "$UserIP helper 10.0.0.8|")
        bot.wait_line(r"^debug\t.*helper is sending IP: 10\.0\.0\.8$")

        peer.send("$To: Guard From: helper $<helper> %detects 0|")
        peer.expect(reply("helper", "%detects needs the rank operator; you are allowed"))
        bot.wait_line(r"^status\t.*Refused %detects from helper: it needs the rank operator$")
        peer.send("$To: Guard From: boss $<boss> %detects 0|")
        peer.expect(reply("boss", "Detection option changed to: 0"))

        log = self.command_log(bot)
        self.assertEqual([fields[1:] for fields in log], [
            [b"helper", b"allowed", b"10.0.0.8", b"%detects 0", b"refused: rank"],
            [b"boss", b"operator", b"", b"%detects 0", b"done"],
        ])
        self.assertRegex(log[0][0].decode(), r"^\d{1,2} \w{3} \d{4} @ \d{2}:\d{2}:\d{2}$")
        self.assertEqual(os.stat(os.path.join(bot.directory, "logs", "commands.txt")).st_mode & 0o777, 0o600)

    def test_a_pattern_that_would_kick_the_hub_needs_the_forced_form_of_a_master(self):
        bot = self.start_bot(lists={"Master operators": ["boss"]})
        peer = self.log_in(bot)
        peer.send("$OpList boss$$|" + "".join(my_info(f"user{i:02}") for i in range(49)) + my_info("boss"))
        bot.wait_line(r"^debug\t.*user48 is sending \$MyINFO$")

        peer.send("$To: Guard From: boss $<boss> %addnick *|")
        peer.expect(reply("boss", "* would match 50 of 50 online users (user00, user01, user02, ...); send "
                                  "%addnick! * to add it anyway"))
        peer.send("$To: Guard From: boss $<boss> %lstnick|")
        peer.expect(reply("boss", "List of forbidden nick patterns\r\n\r\n"))
        peer.send("$To: Guard From: boss $<boss> %addnick! *|")
        peer.expect(reply("boss", "Successfully added forbidden nick pattern: *"))
        peer.send("$To: Guard From: boss $<boss> %audit 3|")
        peer.expect(re.escape(b"%addnick *\trefused: * would match 50 of 50") + rb"[^|]*" +
                    re.escape(b"\tboss\tmaster\t\t%addnick! *\tdone\r\n|"))
        # The local operator reads the same log.
        bot.type_line(":audit 1")
        bot.wait_line(r"^reply\t.*\tboss\tmaster\t\t%audit 3\tdone$")


if __name__ == "__main__":
    unittest.main()
