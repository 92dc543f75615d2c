package com.Tarnwick.spades.desktoptest;

import java.io.File;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.net.URL;
import java.net.URLClassLoader;
import java.util.Set;
import java.util.TreeSet;

/**
 * The desktop platform class against the recording test double the bridge is tested with: the same natives and
 * the same platform methods, name, parameters and answer each, so a call the core makes on one is a call on the
 * other. Only the host's hooks and the double's own helpers differ. Arguments: the double's class tree and the
 * desktop jar. Exits 1 and names every difference when they differ.
 */
public final class SignatureParity {
  private SignatureParity() {}

  private static final Set<String> HOST_HOOKS = Set.of("desktopStart", "deliverQueued", "desktopStop");
  private static final Set<String> DOUBLE_HELPERS = Set.of("resetCalls", "count");
  private static final String CLASS = "com.Tarnwick.spades.free.MainActivity";

  private static Set<String> methodsOf(String path, Set<String> skipped) throws Exception {
    URL[] urls = {new File(path).toURI().toURL()};
    try (URLClassLoader loader = new URLClassLoader(urls, ClassLoader.getPlatformClassLoader())) {
      Class<?> cls = Class.forName(CLASS, false, loader);
      Set<String> methods = new TreeSet<>();
      for (Method method : cls.getDeclaredMethods()) {
        int modifiers = method.getModifiers();
        if (!Modifier.isPublic(modifiers) || !Modifier.isStatic(modifiers) || skipped.contains(method.getName())) {
          continue;
        }
        StringBuilder line = new StringBuilder(Modifier.isNative(modifiers) ? "native " : "");
        line.append(method.getReturnType().getName()).append(' ').append(method.getName()).append('(');
        Class<?>[] parameters = method.getParameterTypes();
        for (int i = 0; i < parameters.length; ++i) {
          if (i > 0) line.append(", ");
          line.append(parameters[i].getName());
        }
        methods.add(line.append(')').toString());
      }
      return methods;
    }
  }

  public static void main(String[] args) throws Exception {
    Set<String> recorded = methodsOf(args[0], DOUBLE_HELPERS);
    Set<String> desktop = methodsOf(args[1], HOST_HOOKS);
    Set<String> onlyDouble = new TreeSet<>(recorded);
    onlyDouble.removeAll(desktop);
    Set<String> onlyDesktop = new TreeSet<>(desktop);
    onlyDesktop.removeAll(recorded);
    for (String method : onlyDouble) System.out.println("missing from the desktop class: " + method);
    for (String method : onlyDesktop) System.out.println("not in the test double: " + method);
    System.out.println(recorded.size() + " methods in the double, " + desktop.size() + " in the desktop class");
    System.exit(onlyDouble.isEmpty() && onlyDesktop.isEmpty() && !desktop.isEmpty() ? 0 : 1);
  }
}
