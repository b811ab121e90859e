#!/usr/bin/env python3
"""The release's manifests for Windows package managers, held to their
schemas' rules and to the zip they install.

winget's ReleaseNotesUrl and PublisherSupportUrl name a part of one of the
site's pages, and the site's install lines are README's.

winget (manifest schema 1.12.0, whose rules the tables below restate): each
of the three manifests has every field its schema requires, and the fields
the project writes have the types and patterns the schema gives; the
ManifestType and ManifestVersion are those of the file's $schema line; the
InstallerSha256 is the zip's; the RelativeFilePath is in the zip and stays
inside it; Commands are the portable commands; the Publisher is the .exe's
CompanyName; the Description's paragraphs are single lines; and the .exe at that path, unpacked from the zip, run under Wine
with the example's answers prints the example byte for byte.
Scoop: the manifest's fields are the schema's (it allows no other), the
project's required ones are there, its url and hash are those of
architecture.64bit alone (the zip is for x64), its hash is the zip's and its bin is in
the zip, its autoupdate url with this version filled in is its url, its
autoupdate hash pattern finds the zip's line of SHA256SUMS, and its
checkver pattern finds the version on the site's own page.
Then each check is shown to fail once, on a copy of a manifest changed
here: a wrong sha256, a missing required field, another Publisher, no
Commands, a Description with a hard break, a RelativeFilePath outside the
zip.
Usage: test/windows/packages_test.py RELEASE_FOLDER
"""

import copy
import hashlib
import html
import json
import os
import posixpath
import re
import subprocess
import sys
import tempfile
import zipfile

import yaml

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
RELEASE = os.path.abspath(sys.argv[1])
SCHEMA_VERSION = "1.12.0"

IDENTIFIER = r'^[^.\s\\/:*?"<>|\x01-\x1f]{1,32}(\.[^.\s\\/:*?"<>|\x01-\x1f]{1,32}){1,7}$'
VERSION = r'^[^\\/:*?"<>|\x01-\x1f]+$'
LOCALE = r"^([a-zA-Z]{2,3}|[iI]-[a-zA-Z]+|[xX]-[a-zA-Z]{1,8})(-[a-zA-Z]{1,8})*$"
URL = r"^([Hh][Tt][Tt][Pp][Ss]?)://.+$"
SHA256 = r"^[A-Fa-f0-9]{64}$"
PART = r"(0|[1-9][0-9]{0,3}|[1-5][0-9]{4}|6[0-4][0-9]{3}|65[0-4][0-9]{2}|655[0-2][0-9]|6553[0-5])"
MANIFEST_VERSION = r"^%s(\.%s){2}$" % (PART, PART)
DATE = r"^[0-9]{4}-[0-9]{2}-[0-9]{2}$"


def string(pattern=None, least=0, most=None):
    """A rule for a string field: its pattern and its length."""
    def check(value):
        if not isinstance(value, str):
            return "is not a string"
        if pattern and not re.search(pattern, value):
            return "does not match %s" % pattern
        if len(value) < least or (most is not None and len(value) > most):
            return "has %d characters, not %d to %s" % (len(value), least, most)
        return None
    return check


def one_of(*values):
    return lambda value: None if value in values else "is not one of %s" % (values,)


# The schemas' rules for the fields the project writes, and which are
# required: field -> (required, rule).
COMMON = {
    "PackageIdentifier": (True, string(IDENTIFIER, 1, 128)),
    "PackageVersion": (True, string(VERSION, 1, 128)),
    "ManifestVersion": (True, string(MANIFEST_VERSION)),
}
WINGET = {
    "version": dict(COMMON, DefaultLocale=(True, string(LOCALE, 1, 20))),
    "defaultLocale": dict(COMMON, PackageLocale=(True, string(LOCALE, 1, 20)),
                          Publisher=(True, string(None, 2, 256)), PublisherUrl=(False, string(URL, 1, 2048)),
                          # Not required by the schema, but what merged manifests carry.
                          Author=(True, string(None, 2, 256)), Copyright=(True, string(None, 3, 512)),
                          PackageName=(True, string(None, 2, 256)), PackageUrl=(False, string(URL, 1, 2048)),
                          License=(True, string(None, 3, 512)), LicenseUrl=(False, string(URL, 1, 2048)),
                          ShortDescription=(True, string(None, 3, 256)),
                          Description=(False, string(None, 3, 10000)), Moniker=(False, string(None, 1, 40)),
                          # Not required by the schema, but by winget-pkgs' reviewers of a small tool.
                          PublisherSupportUrl=(True, string(URL, 1, 2048)),
                          ReleaseNotesUrl=(True, string(URL, 1, 2048)),
                          Tags=(True, lambda value: None if isinstance(value, list) and 0 < len(value) <= 16 and all(
                              isinstance(tag, str) and 1 <= len(tag) <= 40 for tag in value)
                              else "is not a list of 1 to 16 tags of 1 to 40 characters")),
    "installer": dict(COMMON, Installers=(True, lambda value: None if isinstance(value, list) and value
                                          else "is not a list of at least one installer"),
                      InstallerType=(False, one_of("msix", "msi", "appx", "exe", "zip", "inno", "nullsoft",
                                                   "wix", "burn", "pwa", "portable", "font")),
                      NestedInstallerType=(False, one_of("msix", "msi", "appx", "exe", "inno", "nullsoft",
                                                         "wix", "burn", "portable", "font")),
                      NestedInstallerFiles=(False, lambda value: None if isinstance(value, list)
                                            else "is not a list"),
                      ReleaseDate=(False, string(DATE)),
                      # Not required by the schema, but what merged portable manifests carry.
                      Commands=(True, lambda value: None if isinstance(value, list) and 0 < len(value) <= 16 and all(
                          isinstance(command, str) and 1 <= len(command) <= 40 for command in value)
                          else "is not a list of 1 to 16 commands of 1 to 40 characters")),
}
INSTALLER = {
    "Architecture": (True, one_of("x86", "x64", "arm", "arm64", "neutral")),
    "InstallerUrl": (True, string(URL, 1, 2048)),
    "InstallerSha256": (True, string(SHA256)),
}
NESTED_FILE = {
    "RelativeFilePath": (True, string(None, 1, 512)),
    "PortableCommandAlias": (False, string(None, 1, 40)),
}


def rules_problems(where, manifest, rules):
    problems = []
    for field, (required, rule) in rules.items():
        if field not in manifest:
            if required:
                problems.append("%s: no %s, which the schema requires" % (where, field))
            continue
        problem = rule(manifest[field])
        if problem:
            problems.append("%s: %s %s" % (where, field, problem))
    return problems


def load_yaml(path):
    """The manifest at PATH, dates read as text (as winget reads them)."""
    class Loader(yaml.SafeLoader):
        pass
    Loader.add_constructor("tag:yaml.org,2002:timestamp", lambda loader, node: loader.construct_scalar(node))
    with open(path, encoding="utf-8") as file:
        text = file.read()
    return text, yaml.load(text, Loader=Loader)


def zip_sha256(path):
    with open(path, "rb") as file:
        return hashlib.sha256(file.read()).hexdigest()


def company_name(zip_path):
    """The CompanyName of the version resource of the zip's .exe."""
    with zipfile.ZipFile(zip_path) as archive:
        data = archive.read([name for name in archive.namelist() if name.endswith(".exe")][0])
    found = re.search("CompanyName\0".encode("utf-16-le") + rb"(?:\0\0)*((?:[^\0].|\0[^\0])+?)\0\0", data, re.S)
    return found.group(1).decode("utf-16-le") if found else None


def inside(name, members):
    """Whether a winget RelativeFilePath names a file of the zip and stays in it."""
    path = name.replace("\\", "/")
    normal = posixpath.normpath(path)
    return not posixpath.isabs(path) and ":" not in path and not normal.startswith("..") and normal in members


def winget_problems(folder, zip_path):
    """Every rule a winget manifest folder breaks, as text."""
    problems = []
    manifests = {}
    for name in sorted(os.listdir(folder)):
        text, manifest = load_yaml(os.path.join(folder, name))
        schema = re.search(r"^# yaml-language-server: \$schema=https://aka\.ms/winget-manifest\.(\w+)\."
                           r"([0-9.]+)\.schema\.json$", text, re.M)
        kind = manifest.get("ManifestType") if isinstance(manifest, dict) else None
        if kind not in WINGET:
            problems.append("%s: ManifestType %r is none of %s" % (name, kind, list(WINGET)))
            continue
        if not schema or schema.group(1).lower() != kind.lower() or schema.group(2) != manifest.get(
                "ManifestVersion") or schema.group(2) != SCHEMA_VERSION:
            problems.append("%s: its $schema line does not name %s %s" % (name, kind, SCHEMA_VERSION))
        problems += rules_problems(name, manifest, WINGET[kind])
        manifests[kind] = manifest
    if set(manifests) != set(WINGET):
        return problems + ["the manifests are %s, not %s" % (sorted(manifests), sorted(WINGET))]
    for field in ("PackageIdentifier", "PackageVersion"):
        if len({str(manifest.get(field)) for manifest in manifests.values()}) != 1:
            problems.append("the manifests name other %ss" % field)
    if manifests["version"].get("DefaultLocale") != manifests["defaultLocale"].get("PackageLocale"):
        problems.append("the default locale's manifest is not of the version manifest's DefaultLocale")
    locale = manifests["defaultLocale"]
    company = company_name(zip_path)
    if locale.get("Publisher") != company:
        problems.append("Publisher %r is not the .exe's CompanyName %r" % (locale.get("Publisher"), company))
    if re.search(r"(?<!\n)\n(?!\n)", str(locale.get("Description", ""))):
        problems.append("Description breaks a paragraph's lines")
    members = set(zipfile.ZipFile(zip_path).namelist())
    installer = manifests["installer"]
    aliases = [nested.get("PortableCommandAlias") for nested in installer.get("NestedInstallerFiles") or []]
    if installer.get("Commands") != aliases:
        problems.append("Commands %r are not the portable commands %r" % (installer.get("Commands"), aliases))
    for number, one in enumerate(installer.get("Installers") or []):
        problems += rules_problems("installer %d" % number, one, INSTALLER)
        if str(one.get("InstallerSha256", "")).lower() != zip_sha256(zip_path):
            problems.append("installer %d: InstallerSha256 is not the zip's sha256" % number)
        if not str(one.get("InstallerUrl", "")).endswith("/" + os.path.basename(zip_path)):
            problems.append("installer %d: InstallerUrl does not name the zip" % number)
    for number, nested in enumerate(installer.get("NestedInstallerFiles") or []):
        problems += rules_problems("nested file %d" % number, nested, NESTED_FILE)
        if not inside(str(nested.get("RelativeFilePath", "")), members):
            problems.append("nested file %d: RelativeFilePath %r is not a file inside the zip"
                            % (number, nested.get("RelativeFilePath")))
    return problems


SCOOP_FIELDS = {"##", "_comment", "architecture", "autoupdate", "bin", "persist", "checkver", "cookie",
                "depends", "description", "env_add_path", "env_set", "extract_dir", "extract_to", "hash",
                "homepage", "innosetup", "installer", "license", "msi", "notes", "post_install",
                "pre_install", "psmodule", "shortcuts", "suggest", "uninstaller", "url", "version"}
SCOOP_REQUIRED = ["version", "description", "homepage", "license", "architecture", "bin", "checkver",
                  "autoupdate"]
SCOOP_HASH = r"^([a-fA-F0-9]{64}|(sha1|sha256|sha512|md5):([a-fA-F0-9]{32}|[a-fA-F0-9]{40}|[a-fA-F0-9]{64}|[a-fA-F0-9]{128}))$"


def scoop_problems(manifest, zip_path, sums, page):
    problems = ["no %s" % field for field in SCOOP_REQUIRED if field not in manifest]
    problems += ["%s is no field of Scoop's schema" % field for field in manifest if field not in SCOOP_FIELDS]
    if problems:
        return problems
    version = manifest["version"]
    if not re.search(r"^[\w\-.+_]+$", version):
        problems.append("version %r does not match the schema's pattern" % version)
    # The zip is for 64-bit Windows only: its url and hash are that
    # architecture's, and there is no other, nor one for all.
    problems += ["%s is at the top, not under architecture.64bit" % field for field in ("url", "hash")
                 if field in manifest]
    if set(manifest["architecture"]) != {"64bit"}:
        return problems + ["architecture has %s, not 64bit alone" % sorted(manifest["architecture"])]
    x64 = manifest["architecture"]["64bit"]
    if not re.search(SCOOP_HASH, x64.get("hash", "")) or x64["hash"].split(":")[-1].lower() != zip_sha256(zip_path):
        problems.append("architecture.64bit's hash is not the zip's sha256")
    if not re.search(URL, x64.get("url", "")) or "$" in x64["url"]:
        return problems + ["architecture.64bit's url is not an address"]
    bins = manifest["bin"] if isinstance(manifest["bin"], list) else [manifest["bin"]]
    problems += ["bin %r is not in the zip" % one for one in bins
                 if not inside(one, set(zipfile.ZipFile(zip_path).namelist()))]
    update = manifest["autoupdate"]
    problems += ["autoupdate has %s, no field of Scoop's schema" % field for field in update
                 if field not in {"architecture", "extract_dir", "hash", "note", "url"}]
    update_url = update.get("architecture", {}).get("64bit", {}).get("url", "")
    if update_url.replace("$version", version) != x64["url"]:
        problems.append("autoupdate's 64bit url with %s filled in is not the url" % version)
    found = re.search(update["hash"]["regex"].replace("$sha256", "([a-fA-F0-9]{64})")
                      .replace("$basename", re.escape(os.path.basename(x64["url"]))), sums)
    if not found or found.group(1) != zip_sha256(zip_path):
        problems.append("autoupdate's hash pattern does not find the zip's line in SHA256SUMS")
    checkver = re.search(manifest["checkver"]["regex"], page)
    if not checkver or checkver.group(1) != version:
        problems.append("checkver's pattern does not find %s on the site's page" % version)
    return problems


def site_page_problems(folder, site_folder):
    """Whether the default locale's ReleaseNotesUrl and PublisherSupportUrl
    name a page of the site and a part of it (an id) that it has."""
    _, manifest = load_yaml(os.path.join(folder, [n for n in os.listdir(folder) if ".locale." in n][0]))
    problems = []
    for field in ("ReleaseNotesUrl", "PublisherSupportUrl"):
        found = re.search(r"^https://[^/]+/([^#]*)#(.+)$", str(manifest.get(field, "")))
        path = os.path.join(site_folder, found.group(1) or "index.html") if found else ""
        if not found or not os.path.isfile(path):
            problems.append("%s %r names no page of the site" % (field, manifest.get(field)))
        elif 'id="%s"' % found.group(2) not in open(path, encoding="utf-8").read():
            problems.append("%s: %s has no id %r" % (field, found.group(1) or "index.html", found.group(2)))
    return problems


def runs_the_example(folder, zip_path):
    """The .exe at the installer's RelativeFilePath, unpacked from the zip
    at that path, run under Wine with the example's answers."""
    _, installer = load_yaml(os.path.join(folder, [n for n in os.listdir(folder) if ".installer." in n][0]))
    relative = installer["NestedInstallerFiles"][0]["RelativeFilePath"].replace("\\", "/")
    expected = subprocess.run([os.path.join(ROOT, "test/example/stdout-at")], check=True,
                              capture_output=True).stdout
    with open(os.path.join(ROOT, "test/example/answers"), "rb") as file:
        answers = file.read()
    with tempfile.TemporaryDirectory() as unpacked:
        zipfile.ZipFile(zip_path).extractall(unpacked)
        result = subprocess.run([os.path.join(ROOT, "tools/wine"), os.path.join(unpacked, relative)],
                                input=answers, capture_output=True, timeout=300)
    return result.stdout == expected and result.returncode == 0


def main():
    failures = []

    def check(what, problems, must_fail=False):
        if must_fail:
            ok = bool(problems)
            print("%s: %s %s" % ("ok" if ok else "FAILED", what, "fails: " + problems[0] if ok else "passes"))
        else:
            ok = not problems
            print("%s: %s%s" % ("ok" if ok else "FAILED", what, "" if ok else ":\n  " + "\n  ".join(problems)))
        if not ok:
            failures.append(what)

    version = subprocess.run([os.path.join(ROOT, "tools/release-facts"), "version"], check=True,
                             capture_output=True, text=True).stdout.strip()
    zip_path = os.path.join(RELEASE, os.path.basename(subprocess.run(
        [os.path.join(ROOT, "tools/release-file"), "windows-zip"], check=True, capture_output=True, text=True,
        cwd=ROOT).stdout.strip()))
    folders = [os.path.join(top, version) for top, dirs, _ in os.walk(os.path.join(RELEASE, "winget", "manifests"))
               if version in dirs]
    if len(folders) != 1:
        sys.exit("FAILED: no one winget manifest folder of %s in %s" % (version, RELEASE))
    folder = folders[0]
    scoop_path = os.path.join(RELEASE, "site", "sell-ladder.json")
    with open(scoop_path, encoding="utf-8") as file:
        scoop = json.load(file)
    with open(os.path.join(RELEASE, "SHA256SUMS"), encoding="utf-8") as file:
        sums = file.read()
    with open(os.path.join(RELEASE, "site", "index.html"), encoding="utf-8") as file:
        page = file.read()

    check("the winget manifests keep their schemas' rules and name the zip", winget_problems(folder, zip_path))
    readme = subprocess.run([os.path.join(ROOT, "test/repository/readme_lines.py"), os.path.join(ROOT, "README.md"),
                             "Windows"], check=True, capture_output=True, text=True).stdout
    install = "\n".join(line.split("\t", 1)[1] for line in readme.splitlines() if line.startswith("1\t"))
    shown = re.search(r'<pre id="windows-install">(.*?)</pre>', page, re.S)
    check("the site's winget and Scoop lines are README's",
          [] if shown and html.unescape(shown.group(1)) == install else
          ["the site has %r, README %r" % (shown and shown.group(1), install)])
    # README's Windows section names the package as the manifests do, to
    # install and upgrade it and to remove it.
    with open(os.path.join(ROOT, "README.md"), encoding="utf-8") as file:
        section = file.read().split("### Windows\n", 1)[1].split("\n#", 1)[0]
    section = " ".join(section.split())
    identifiers = {str(load_yaml(os.path.join(folder, one))[1].get("PackageIdentifier")) for one in os.listdir(folder)}
    app = os.path.splitext(os.path.basename(scoop_path))[0]  # Scoop names an app by its manifest
    wanted = ["winget %s --id %s" % (verb, identifier) for identifier in identifiers
              for verb in ("install", "upgrade", "uninstall")] + \
        ["scoop %s %s" % (verb, app) for verb in ("update", "uninstall")]
    check("README's winget and Scoop lines name the manifests' package, to install, upgrade and remove it",
          ["README lacks %r" % line for line in wanted if line not in section])
    check("the winget manifests' release notes and support name parts of the site's pages",
          site_page_problems(folder, os.path.join(RELEASE, "site")))
    check("the Scoop manifest keeps its schema's rules and names the zip", scoop_problems(scoop, zip_path, sums, page))
    check("the zip unpacked at the manifests' path runs the example under Wine",
          [] if runs_the_example(folder, zip_path) else ["it does not print the example"])

    # Each check, on a copy of a manifest changed in one way.
    def changed(name, change):
        copy_folder = tempfile.mkdtemp()
        for one in os.listdir(folder):
            text = open(os.path.join(folder, one), encoding="utf-8").read()
            if one.endswith(name):
                text = change(text)
            open(os.path.join(copy_folder, one), "w", encoding="utf-8").write(text)
        return copy_folder
    sha = zip_sha256(zip_path).upper()
    check("a wrong InstallerSha256", winget_problems(changed(".installer.yaml", lambda text: text.replace(
        sha, sha[:-1] + ("0" if sha[-1] != "0" else "1"))), zip_path), must_fail=True)
    check("a manifest without its Publisher", winget_problems(changed(".locale.en-US.yaml", lambda text: re.sub(
        r"^Publisher: .*\n", "", text, flags=re.M)), zip_path), must_fail=True)
    check("a Publisher other than the .exe's CompanyName", winget_problems(changed(
        ".locale.en-US.yaml", lambda text: re.sub(r"^Publisher: .*\n", 'Publisher: "sell-ladder developers"\n', text,
                                                  flags=re.M)), zip_path), must_fail=True)
    check("a manifest without its Commands", winget_problems(changed(".installer.yaml", lambda text: re.sub(
        r"^Commands:\n- .*\n", "", text, flags=re.M)), zip_path), must_fail=True)
    check("a Description with a paragraph's lines broken", winget_problems(changed(
        ".locale.en-US.yaml", lambda text: re.sub(r"^(Description: .*?) ", r"\1\\n", text, count=1, flags=re.M)),
        zip_path), must_fail=True)
    check("a RelativeFilePath outside the zip", winget_problems(changed(".installer.yaml", lambda text: text.replace(
        'RelativeFilePath: "sell-ladder.exe"', 'RelativeFilePath: "..\\\\sell-ladder.exe"')), zip_path),
        must_fail=True)
    wrong = copy.deepcopy(scoop)
    x64 = wrong["architecture"]["64bit"]
    x64["hash"] = x64["hash"][:-1] + ("0" if x64["hash"][-1] != "0" else "1")
    check("a Scoop manifest with a wrong hash", scoop_problems(wrong, zip_path, sums, page), must_fail=True)
    top = {key: value for key, value in scoop.items() if key != "architecture"}
    top.update(scoop["architecture"]["64bit"])
    check("a Scoop manifest with the x64 url and hash at the top", scoop_problems(top, zip_path, sums, page),
          must_fail=True)
    missing = {key: value for key, value in scoop.items() if key != "bin"}
    check("a Scoop manifest without its bin", scoop_problems(missing, zip_path, sums, page), must_fail=True)
    if failures:
        sys.exit("FAILED: " + "; ".join(failures))
    print("windows packages test: passed")


main()
