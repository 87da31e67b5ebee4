"""Session actions of the test server: login, the root list of types and
the "Server Configuration".

  {"login": {"username": "u", "password": "p", "rootType": 1,
             "version": "text"}}   a reply with "sys-id" and "version" when
                                   the credentials match, else the error
                                   "invalid username or password"
  {"rootList": {"types": [["Object List", 1], ["Server Configuration", 2]]}}
                                   one page of the root list's entries; a
                                   third element true marks an ordered type
"""

from scenario import action, reply_action, pages_action


@action("login")
def login_action(link, request, argument):
    username = request.get(b"username", b"").rstrip(b"\0").decode("utf-8")
    password = request.get(b"password", b"").rstrip(b"\0").decode("utf-8")
    if username != argument.get("username", "admin") or password != argument.get("password", ""):
        reply_action(link, request, {"error": "invalid username or password"})
        return
    reply_action(link, request, {"sys-id": argument.get("rootType", 1), "version": argument.get("version", "")})


@action("rootList")
def root_list_action(link, request, argument):
    # Each type is [name, number] or [name, number, ordered].
    objects = [{"sys-id": entry[1], "sys-name": entry[0], "type": entry[0],
                "ordered": bool(entry[2]) if len(entry) > 2 else False}
               for entry in argument.get("types", [])]
    pages_action(link, request, {"objects": objects, "size": 50})
